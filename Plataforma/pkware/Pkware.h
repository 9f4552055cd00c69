#pragma once
// The implode stream of the PKWARE Data Compression Library: a header of two bytes (the mode, 0
// binary or 1 ASCII, and the dictionary's bits, 4 to 6), then a bit stream read from the least
// significant bit of each byte, a flag and a literal or a flag and a copy (length, distance), ended
// by the copy length 519. Both directions work over devices with fixed buffers, so that data of any
// size passes.
class QIODevice;

namespace pkware {

enum class Mode { Binary = 0, Ascii = 1 };

enum class Result {
    Ok = 0,
    BadDictionary, // implode: a dictionary other than 1024, 2048 or 4096 bytes
    BadHeader,     // explode: missing header, unknown mode or dictionary bits
    Truncated,     // the stream ends inside a literal or a copy
    MissingEnd,    // the stream ends between two codes without the end code
    BadDistance,   // a copy reaches before the first byte written
    ReadError,     // the input device failed
    WriteError,    // the output device took fewer bytes than given
};

// Compresses everything that input has left into output, with a dictionary of 1024, 2048 or 4096
// bytes.
Result implode(QIODevice& input, QIODevice& output, int dictionary, Mode mode);

// Restores an implode stream from input into output. What follows the end code is not read.
Result explode(QIODevice& input, QIODevice& output);

// A short English text of a result, for logs and test messages.
const char* describe(Result result);

} // namespace pkware
