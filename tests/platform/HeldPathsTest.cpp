// A path claimed while its call runs is held for every other caller, whatever the spelling of the same
// file, until the claim ends on whichever thread its call ends.
#include "platform/HeldPaths.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::HeldPaths;

TEST(HeldPathsTest, AClaimHoldsItsPathUntilItEnds)
{
    const QString path = QStringLiteral("/share/a/b.mp3");
    {
        HeldPaths::Claim claim = HeldPaths::TryClaim(path);
        ASSERT_TRUE(claim);
        EXPECT_TRUE(HeldPaths::Held(path));
        EXPECT_FALSE(HeldPaths::TryClaim(path)) << "a second call started for a held path";
        EXPECT_FALSE(HeldPaths::Held(QStringLiteral("/share/a/c.mp3")));
        // The move hands the claim over; the path stays held until moved goes at the end of the
        // scope.
        HeldPaths::Claim moved = std::move(claim);
        EXPECT_TRUE(HeldPaths::Held(path)) << "a move released it";
    }
    EXPECT_FALSE(HeldPaths::Held(path));
    // This claim is a temporary that ends with the statement, so nothing is held afterwards.
    EXPECT_TRUE(HeldPaths::TryClaim(path)) << "never claimable again after its call ended";
    EXPECT_EQ(HeldPaths::Count(), 0u);
}

TEST(HeldPathsTest, OneFileByAnySpellingIsOnePath)
{
    const HeldPaths::Claim claim = HeldPaths::TryClaim(QStringLiteral("/share/a/b.mp3"));
    // The spellings differ only lexically (a doubled slash, ".", "..") and all count as the held
    // path.
    for (const char* spelling : {"/share//a/b.mp3", "/share/a/./b.mp3", "/share/x/../a/b.mp3"})
        EXPECT_TRUE(HeldPaths::Held(QString::fromUtf8(spelling))) << spelling;
    EXPECT_FALSE(HeldPaths::Held(QStringLiteral("/share/a/B.mp3"))) << "file names are case-sensitive";
    EXPECT_FALSE(HeldPaths::TryClaim(QString())) << "an empty path was claimed";
}

TEST(HeldPathsTest, AClaimEndsOnTheWorkerThatMadeTheCall)
{
    const QString path = QStringLiteral("/share/held.wav");
    HeldPaths::Claim claim = HeldPaths::TryClaim(path);
    ASSERT_TRUE(claim);
    // The claim is moved into the thread and released there, away from the thread that took it.
    std::thread worker([claim = std::move(claim)]() mutable { claim.Release(); });
    worker.join();
    EXPECT_FALSE(HeldPaths::Held(path));
    EXPECT_EQ(HeldPaths::Count(), 0u);
}

} // namespace
