#pragma once
// StormLib's implode and explode, the outside judge of our codec's streams. Header only; link
// dekor_stormlib (tests/support/StormLib.cmake).
#include <StormLib.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// The library's streaming implode, exported without a header: mode 0 binary, 1 ASCII; dictionary
// 1024, 2048 or 4096; answers 0 on success.
extern "C" unsigned int implode(unsigned int (*read_buf)(char* buf, unsigned int* size, void* param),
                                void (*write_buf)(char* buf, unsigned int* size, void* param), char* work_buf,
                                void* param, unsigned int* type, unsigned int* dsize);

namespace testing_support {

// Explodes a stream with SCompExplode; nothing when it refuses it or restores other than `expected`
// bytes. The library copies its input when told that the output has the input's size, so the
// buffer it gets is larger than both.
inline std::optional<QByteArray> StormExplode(const QByteArray& stream, qsizetype expected)
{
    int size = int(std::max(expected, stream.size()) + 4096);
    QByteArray out(size, '\0');
    if (!SCompExplode(out.data(), &size, const_cast<char*>(stream.constData()), int(stream.size())))
        return std::nullopt;
    if (size != expected)
        return std::nullopt;
    out.truncate(size);
    return out;
}

// SCompImplode: binary mode, the dictionary chosen by the data's size.
inline QByteArray StormImplodeBinary(const QByteArray& data)
{
    int size = int(data.size() * 2 + 64);
    QByteArray out(size, '\0');
    if (!SCompImplode(out.data(), &size, const_cast<char*>(data.constData()), int(data.size())))
        return {};
    out.truncate(size);
    return out;
}

// The library's streaming implode in the given mode and dictionary.
inline QByteArray StormImplode(const QByteArray& data, unsigned mode, unsigned dictionary)
{
    struct Io {
        const QByteArray* in;
        qsizetype read = 0;
        QByteArray out;
    } io{&data, 0, {}};
    auto reader = [](char* buf, unsigned int* size, void* param) -> unsigned int {
        auto* s = static_cast<Io*>(param);
        const auto n = unsigned(std::min<qsizetype>(*size, s->in->size() - s->read));
        std::memcpy(buf, s->in->constData() + s->read, n);
        s->read += n;
        return n;
    };
    auto writer = [](char* buf, unsigned int* size, void* param) { static_cast<Io*>(param)->out.append(buf, *size); };
    std::vector<char> work(36312);
    unsigned type = mode;
    unsigned dsize = dictionary;
    if (implode(reader, writer, work.data(), &io, &type, &dsize) != 0)
        return {};
    return io.out;
}

} // namespace testing_support
