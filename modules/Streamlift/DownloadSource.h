// Where a download reads from: a local file (a file:// address or a path) or an http(s) address.
// A source delivers the bytes in blocks and can be asked to stop between blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace nsStreamlift {

// Called for each block; false stops the transfer (the writer failed).
using BlockSink = std::function<bool(const void* bytes, size_t size)>;

enum class ETransfer { Done, Failed, Stopped };

// The local path of a file:// address or of a drive or UNC path; empty for anything else.
std::wstring LocalPathOf(const std::wstring& address);

// Reads the whole source into the sink. `stop` is checked between blocks.
ETransfer Transfer(const std::wstring& address, const std::atomic<bool>& stop, const BlockSink& sink,
                   std::wstring& failure);

} // namespace nsStreamlift
