/*
 * Runs Windows and Linux paths through strCarpetaPadre and compares the folder above each; a path
 * with nothing above it gives an empty text.
 */
#include "Comun/VUV_FIC.h"

#include <gtest/gtest.h>

TEST(VUV_FIC_CarpetaPadre, TheFolderAboveAPath)
{
    // Both separators count, and a run of them at the end is dropped as one.
    const struct {
        const char* ruta;
        const char* padre;
    } casos[] = {
        {"/a/b/", "/a"},
        {"/a/b", "/a"},
        {"/a/b/ ", "/a/b"}, // a blank after the separator ends the name: nothing is trimmed first
        {"/a/b /", "/a"},
        {"C:\\PROG\\MODIMP\\", "C:\\PROG"},
        {"C:\\PROG\\MODIMP", "C:\\PROG"},
        {"C:\\PROG/MODIMP//", "C:\\PROG"},
        {"/", ""},
        {"\\DATOS", ""},
        {"C:", ""},
        {"C:\\", ""},
        {"", ""},
        {"fichero.txt", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(VUV_FIC::strCarpetaPadre(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.padre)) << c.ruta;
}
