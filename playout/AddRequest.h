#pragma once
// What is handed to a channel's append that reads the files on its worker (TChannelQueue::AddItemsLater).
#include <QString>

#include <cstdint>
#include <functional>

// One text to append, with the Keep it is queued with.
struct TAddRequest {
    QString Text;
    uint8_t Keep = 1;
};

// How a batch of requests is appended.
struct TAddBatchOptions {
    // The search results' drop: a file entry is queued whatever its file reads like (it fails when
    // started), and counts as dropped from the search.
    bool FromSearch = false;
    // The rest of the batch is not queued after the first file whose record refuses it (the folders'
    // sends); a file that gave no answer is refused alone.
    bool StopAtRefusal = false;
    // Runs on the GUI thread after the batch's last entry, with how many entries were appended.
    std::function<void(int appended)> Done;
};
