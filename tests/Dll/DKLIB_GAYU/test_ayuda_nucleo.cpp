// Help file names and addresses, the address without its trailing "#", the texts of the look-up's
// failures, which program takes the bookmark, and the rules of a history list.
#include "DKLIB_GAYU/HelpFiles.h"
#include "DKLIB_GAYU/HistoryList.h"

#include <gtest/gtest.h>

using namespace DKLIB_GAYU;

TEST(AyudaNucleo, FileNamesAndAddresses)
{
    // The fields from folder to bookmark are the inputs in the order the calls take them. The
    // address is the expected result of both calls together.
    struct Case {
        const char* folder;
        const char* name;
        const char* language;
        const char* kind;
        const char* bookmark;
        const char* address;
    };
    // The fourth case shows the cleaning. " /h/ " and " \indice " lose their outer blanks and the
    // separators at the join, which gives "/h/indice", while the language "e " keeps its blank, so
    // the name ends in "_e .pdf". An empty folder adds no leading slash, and an empty bookmark
    // still leaves the "#" at the end.
    const Case cases[] = {
        {"/h", "indice", "C", "HTML", "", "/h/indice_C.HTML#"},
        {"/h", "indice", "C", "HTML", "apartado2", "/h/indice_C.HTML#apartado2"},
        {"", "indice", "C", "HTML", "", "indice_C.HTML#"},
        {" /h/ ", " \\indice ", "e ", "pdf", "", "/h/indice_e .pdf#"},
        {"/h", "guia", "E", "Htm", "x y", "/h/guia_E.Htm#x y"},
    };
    for (const Case& c : cases) {
        const QString file = HelpFiles::HelpFileName(c.folder, c.name, c.language, c.kind);
        EXPECT_EQ(HelpFiles::HelpAddress(file, c.bookmark), QString::fromUtf8(c.address)) << c.address;
    }
}

TEST(AyudaNucleo, BrowserKindsAndTheTrailingHash)
{
    EXPECT_TRUE(HelpFiles::IsBrowserKind("HTML"));
    EXPECT_TRUE(HelpFiles::IsBrowserKind("HTM"));
    // The kind is compared exactly: lower or mixed case and a trailing blank are enough to refuse
    // it.
    for (const char* k : {"html", "Html", "htm", "HTML ", "PDF", ""})
        EXPECT_FALSE(HelpFiles::IsBrowserKind(k)) << k;
    EXPECT_EQ(strFormatearURL("a.html#"), "a.html");
    // One "#" is taken off per call, so two at the end leave one. A "#" followed by a bookmark
    // stays.
    EXPECT_EQ(strFormatearURL("a.html##"), "a.html#");
    EXPECT_EQ(strFormatearURL("a.html#x"), "a.html#x");
    EXPECT_EQ(strFormatearURL("#"), "");
    EXPECT_EQ(strFormatearURL(""), "");
}

TEST(AyudaNucleo, LookUpTexts)
{
    const std::pair<int, const char*> known[] = {
        {2, "File not found"},
        {3, "Path not found"},
        {5, "Access denied"},
        {8, "Out of memory"},
        {11, "Invalid EXE file or error in EXE image"},
        {26, "A sharing violation occurred"},
        {27, "Incomplete or invalid file association"},
        {28, "DDE Time out"},
        {29, "DDE transaction failed"},
        {30, "DDE busy"},
        {31, "No association for file extension"},
        {32, "DLL not found"},
    };
    for (const auto& [code, text] : known)
        EXPECT_EQ(HelpFiles::LookupFailureText(code), text) << code;
    // These codes lie in the gaps between the known ones and below the first, and they share one
    // fallback text.
    for (int code : {0, 1, 4, 6, 7, 9, 10, 12, 20, 25})
        EXPECT_EQ(HelpFiles::LookupFailureText(code), "Unknown error") << code;
}

TEST(AyudaNucleo, OnlyAProgramNamedAfterTheAddressBrowserTakesTheBookmark)
{
    EXPECT_TRUE(HelpFiles::IsAddressBrowser("/opt/x/iExplore"));
    EXPECT_TRUE(HelpFiles::IsAddressBrowser("C:\\Archivos\\IEXPLORE.EXE"));
    // The browser's name may stand anywhere in the file name and in any case:
    // "miiexplorer.desktop" holds "iexplore".
    EXPECT_TRUE(HelpFiles::IsAddressBrowser("miiexplorer.desktop"));
    // Only the file name counts, not its folder.
    EXPECT_FALSE(HelpFiles::IsAddressBrowser("/iexplore/visor"));
    EXPECT_FALSE(HelpFiles::IsAddressBrowser("org.ejemplo.Visor.desktop"));
}

TEST(AyudaNucleo, AHistoryKeepsNineAndSkipsTheHeadsAddress)
{
    HistoryList list;
    // The tenth entry pushes out the oldest: p01 goes, p10 stands at position 1 and p02 at
    // position 9.
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(list.Add(QStringLiteral("p%1.html").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("T%1").arg(i), ""));
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Entry(1).tag, "p10.html");
    EXPECT_EQ(list.Entry(1).titulo, "T10");
    EXPECT_EQ(list.Entry(9).tag, "p02.html");
    // Contained in the head's address (with case): not added.
    EXPECT_FALSE(list.Add("p10.html", "otra", ""));
    // The test is whether the head's address contains the new one, not whether they are equal, so
    // "p10" is refused while "p10.html" is the head.
    EXPECT_FALSE(list.Add("p10", "otra", ""));
    EXPECT_TRUE(list.Add("P10.html", "mayúsculas", "marco"));
    EXPECT_EQ(list.Entry(1).frame, "marco");
    EXPECT_EQ(list.Count(), 9);
    // Adding P10 pushed p02 out and left p10 at position 2, so removing the head makes p10 the
    // first again.
    list.RemoveFirst();
    EXPECT_EQ(list.Entry(1).tag, "p10.html");
    list.Clear();
    // Removing from an empty list must do nothing.
    list.RemoveFirst();
    EXPECT_TRUE(list.IsEmpty());
}
