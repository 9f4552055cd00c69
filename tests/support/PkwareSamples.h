#pragma once
// Inputs of the implode codec's tests and benchmark, the same on every run.
#include <QByteArray>

#include <cstdint>

namespace testing_support {

// Bytes from a fixed seed (a linear congruential generator: the same on every platform).
inline QByteArray RandomBytes(qsizetype n, uint32_t seed)
{
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        b[i] = char(seed >> 24);
    }
    return b;
}

// Records of 500 characters and CR LF as a print job writes them: type, tax numbers, a name, a
// code, an amount, keys, blanks. Names come from a list of ten, or are random letters.
inline QByteArray Records(int n, bool randomNames = false)
{
    static const char* const kNames[] = {"GARCIA LOPEZ JUAN",   "MARTINEZ RUIZ ANA",    "FERNANDEZ GIL PEDRO",
                                         "SANCHEZ MORA LUISA",  "PEREZ VIDAL CARMEN",   "GOMEZ NAVARRO JOSE",
                                         "DIAZ ROMERO MARIA",   "ALONSO PRIETO JAVIER", "TORRES SERRANO ELENA",
                                         "RAMOS CASTRO ANTONIO"};
    QByteArray out;
    uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    for (int r = 0; r < n; ++r) {
        const uint32_t k = next() % 10;
        QByteArray name;
        if (randomNames) {
            for (int i = 0, len = 12 + int(next() % 20); i < len; ++i)
                name += i % 7 == 6 ? ' ' : char('A' + next() % 26);
        } else {
            name = kNames[k];
        }
        QByteArray reg =
            "2349" + QByteArray::number(2012) + QByteArray::number(10000000 + r % 9999).rightJustified(9, '0');
        reg += QByteArray::number(70000000 + k * 7919).rightJustified(9, '0');
        reg += name.leftJustified(40, ' ');
        reg += QByteArray::number(k).rightJustified(3, '0');
        reg += QByteArray::number(next() % 100000000).rightJustified(15, '0');
        reg += r % 3 == 0 ? "E" : "A";
        reg += "ES";
        out += reg.leftJustified(500, ' ') + "\r\n";
    }
    return out;
}

} // namespace testing_support
