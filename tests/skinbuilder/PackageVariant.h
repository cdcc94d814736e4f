#pragma once
// A variant of a package the build made (the staged skin): its members read back with the station's own
// reader, each handed to the edit, and packed again. Header only: its users link the skin core.
#include "skin/core/SkinReader.h"
#include "skinbuilder/SkinPayload.h"

#include <QByteArray>
#include <functional>

namespace skinbuilder {

// Empty when the package cannot be read.
inline QByteArray PackageVariant(const QByteArray& package, const std::function<void(Member&)>& edit)
{
    TSkinReader reader;
    if (!reader.Open(package))
        return {};
    QList<Member> members;
    for (const QString& name : reader.Names()) {
        Member member{name, reader.ExtractByName(name)};
        edit(member);
        members.append(member);
    }
    return SkinPackage(members);
}

} // namespace skinbuilder
