// The list view's layout in its INI file: section names, the sort state written and read back,
// widths read by their leading number, a missing file, the older form's widths only.
#include "Comun/VUV_FINI.h"
#include "ListaPrueba.h"

#include <QFile>
#include <QProcess>

using Comun_Formularios::clsListView;

namespace {

using Configuracion = ListaPrueba;

// The default "<no>" tells a key that is absent from one that is present with an empty value.
QString Leer(const QString& fichero, const QString& seccion, const QString& clave)
{
    return VUV_FINI::strLeerValorINI(fichero, seccion, clave, QStringLiteral("<no>"));
}

// The file as Python's configparser reads it: "section|key=value" lines.
QStringList SegunConfigparser(const QString& fichero)
{
    QProcess p;
    // Setting optionxform to str keeps the case of the keys, which configparser would otherwise
    // turn to lower case. By default it also rejects a repeated section or key, so an exit code of
    // 0 shows that the file has none.
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                        QStringLiteral("import configparser,sys\n"
                                                       "c=configparser.ConfigParser(); c.optionxform=str\n"
                                                       "c.read(sys.argv[1], encoding='latin-1')\n"
                                                       "for s in c.sections():\n"
                                                       "  for k,v in c.items(s): print(s+'|'+k+'='+v)\n"),
                                        fichero});
    // EXPECT and not ASSERT, because an ASSERT returns without a value and this function returns a
    // list.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST_F(Configuracion, SectionsWithAndWithoutNameParseWithConfigparser)
{
    lista.strFicheroConfiguracion = dir.file(QStringLiteral("lista.ini"));
    Nombres(lista, {QStringLiteral("Ana")});
    // The hidden column is left out of the layout: three columns were added, but the file says
    // Columnas=2 and has no section for a third.
    lista.booAgregarColumna(QStringLiteral("Oculta"), -1, -1, false);
    lista.AnchoColumna(1, 1500);
    lista.AnchoColumna(2, 900);
    // Column positions start at 1 but SortKey starts at 0, so sorting by column 2 is written as
    // SortKey=1. The second call, with true, turns the order to descending, written as
    // SortOrder=1.
    lista.OrdenarPorColumna(2);
    lista.OrdenarPorColumna(2, true);
    // Passed empty and by reference: the call falls back on strFicheroConfiguracion and hands back
    // the path it used.
    QString fichero;
    lista.GuardarConfiguracion(fichero);
    EXPECT_EQ(fichero, lista.strFicheroConfiguracion);
    // With a name set, the sections get the prefix "Declaraciones - ". The second save goes into
    // the same file and leaves the unprefixed sections in place, so several lists can share one
    // file. That makes six lines from each save, twelve in all.
    lista.strNombre = QStringLiteral("Declaraciones");
    lista.GuardarConfiguracion();
    EXPECT_EQ(SegunConfigparser(fichero),
              (QStringList{QStringLiteral("Configuracion|Sorted=S"), QStringLiteral("Configuracion|SortKey=1"),
                           QStringLiteral("Configuracion|SortOrder=1"), QStringLiteral("Configuracion|Columnas=2"),
                           QStringLiteral("Columna1|Ancho=1500"), QStringLiteral("Columna2|Ancho=900"),
                           QStringLiteral("Declaraciones - Configuracion|Sorted=S"),
                           QStringLiteral("Declaraciones - Configuracion|SortKey=1"),
                           QStringLiteral("Declaraciones - Configuracion|SortOrder=1"),
                           QStringLiteral("Declaraciones - Configuracion|Columnas=2"),
                           QStringLiteral("Declaraciones - Columna1|Ancho=1500"),
                           QStringLiteral("Declaraciones - Columna2|Ancho=900")}));
}

TEST_F(Configuracion, AnUnsortedListWritesNoSortKeysAndLoadsOnlyItsWidths)
{
    const QString fichero = dir.file(QStringLiteral("sin_orden.ini"));
    // Set before Nombres connects the list. Conectar must keep a path that is already there, since
    // the checks below read from this one.
    lista.strFicheroConfiguracion = fichero;
    Nombres(lista, {QStringLiteral("Ana")});
    // With sorting off, Sorted is written as N and the two other keys are left out altogether, not
    // written empty.
    lista.booPermitirOrdenar(false);
    lista.AnchoColumna(1, 1500);
    lista.GuardarConfiguracion();
    EXPECT_EQ(Leer(fichero, QStringLiteral("Configuracion"), QStringLiteral("Sorted")), QStringLiteral("N"));
    EXPECT_EQ(Leer(fichero, QStringLiteral("Configuracion"), QStringLiteral("SortKey")), QStringLiteral("<no>"));
    EXPECT_EQ(Leer(fichero, QStringLiteral("Configuracion"), QStringLiteral("SortOrder")), QStringLiteral("<no>"));

    // Moves the width away from the saved 1500, so that finding 1500 again can come only from the
    // file.
    lista.AnchoColumna(1, 3000);
    lista.CargarConfiguracion();
    EXPECT_EQ(lvw->Columns().Item(1)->Width(), 1500);
    EXPECT_FALSE(lvw->Sorted());
    // Neither title gets a + or - mark, as no sort was restored.
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Nombre"), QStringLiteral("Importe")}));
}

TEST_F(Configuracion, ASortStateWrittenByHandIsReadBack)
{
    const QString fichero = dir.file(QStringLiteral("a_mano.ini"));
    struct Caso {
        const char* sorted;
        const char* sortKey;
        const char* sortOrder; // nullptr: missing
        int orden;
        QStringList titulos;
    };
    // " s " counts as S after trimming and ignoring case, so SortKey 1 marks Importe, and order 1
    // gives the minus sign. A missing order and an order that is no number, "x", both mean 0,
    // ascending. With "n" the other two keys are ignored although they are present.
    const Caso casos[] = {
        {" s ", "1", "1", 1, {QStringLiteral("Nombre"), QStringLiteral("Importe -")}},
        {"S", "1", nullptr, 0, {QStringLiteral("Nombre"), QStringLiteral("Importe +")}},
        {"S", "0", "x", 0, {QStringLiteral("Nombre +"), QStringLiteral("Importe")}},
        {"n", "1", "1", 0, {QStringLiteral("Nombre"), QStringLiteral("Importe")}},
    };
    for (const Caso& caso : casos) {
        // The second case writes no SortOrder. Without this removal it would read the 1 left by
        // the first case and expect the wrong mark.
        QFile::remove(fichero);
        VUV_FINI::GrabarValorINI(fichero, QStringLiteral("Configuracion"), QStringLiteral("Sorted"),
                                 QString::fromUtf8(caso.sorted));
        VUV_FINI::GrabarValorINI(fichero, QStringLiteral("Configuracion"), QStringLiteral("SortKey"),
                                 QString::fromUtf8(caso.sortKey));
        if (caso.sortOrder)
            VUV_FINI::GrabarValorINI(fichero, QStringLiteral("Configuracion"), QStringLiteral("SortOrder"),
                                     QString::fromUtf8(caso.sortOrder));
        // A new form and list for each case, so no sort state or title mark carries over from the
        // one before.
        forms::Form host(QStringLiteral("frmOtra"));
        auto* otra = host.Add<forms::ListView>(QStringLiteral("lvwOtra"));
        clsListView l;
        l.strFicheroConfiguracion = fichero;
        l.Conectar(*otra, true, false);
        l.booAgregarColumna(QStringLiteral("Nombre"));
        l.booAgregarColumna(QStringLiteral("Importe"));
        // The columns must exist before this call, because the sort mark goes on the title of one
        // of them.
        l.CargarConfiguracion();
        QStringList titulos;
        for (const forms::ColumnHeader* c : otra->Columns().All())
            titulos << c->Text();
        EXPECT_EQ(titulos, caso.titulos) << caso.sorted << caso.sortKey;
        EXPECT_EQ(otra->SortOrder(), caso.orden) << caso.sorted;
        // Sorted is compared with the case's own text, normalised in the same way, so " s " and
        // "S" both expect true and "n" expects false.
        EXPECT_EQ(otra->Sorted(), QString::fromUtf8(caso.sorted).trimmed().toUpper() == QLatin1String("S"));
    }
}

TEST_F(Configuracion, WidthsAreReadByTheirLeadingNumberAndAMissingFileChangesNothing)
{
    const QString fichero = dir.file(QStringLiteral("anchos.ini"));
    Nombres(lista, {QStringLiteral("Ana")});
    lista.booAgregarColumna(QStringLiteral("Tercera"));
    lista.booAgregarColumna(QStringLiteral("Cuarta"));
    // 600 is the starting width of all four columns, so any that the file doesn't change can be
    // recognised by it.
    for (int i = 1; i <= 4; ++i)
        lista.AnchoColumna(i, 600);
    // Reading stops at the comma, so "1234,5" gives 1234. A 0 and a text without a number leave
    // the width as it was, and so does the fourth column, which has no section at all.
    VUV_FINI::GrabarValorINI(fichero, QStringLiteral("Columna1"), QStringLiteral("Ancho"), QStringLiteral("1234,5"));
    VUV_FINI::GrabarValorINI(fichero, QStringLiteral("Columna2"), QStringLiteral("Ancho"), QStringLiteral("0"));
    VUV_FINI::GrabarValorINI(fichero, QStringLiteral("Columna3"), QStringLiteral("Ancho"), QStringLiteral("ancho"));
    QString ruta = fichero;
    lista.CargarConfiguracion(ruta);
    // Column 4 is borrowed to learn what width the control reports after being given 1234, as it
    // may not be exactly that number. It goes back to 600 before the loop checks it.
    lista.AnchoColumna(4, 1234);
    const double esperado = lvw->Columns().Item(4)->Width(); // 1234 twips as the control keeps them
    lista.AnchoColumna(4, 600);
    EXPECT_EQ(lvw->Columns().Item(1)->Width(), esperado);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(lvw->Columns().Item(i)->Width(), 600) << i;

    // The path goes by reference, so it needs a variable. Loading from a file that doesn't exist
    // must neither create it nor show a box.
    QString inexistente = dir.file(QStringLiteral("no_existe.ini"));
    lista.CargarConfiguracion(inexistente);
    EXPECT_EQ(lvw->Columns().Item(2)->Width(), 600);
    EXPECT_FALSE(QFile::exists(inexistente));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Configuracion, TheOlderFormKeepsWidthsOnly)
{
    clsListView antigua(clsListView::Forma::Anterior);
    antigua.strNombre = QStringLiteral("Copia");
    antigua.strFicheroConfiguracion = dir.file(QStringLiteral("antigua.ini"));
    antigua.Conectar(*lvw, true, true);
    antigua.booAgregarColumna(QStringLiteral("A"), 1500);
    antigua.booAgregarColumna(QStringLiteral("B"), 900);
    antigua.GuardarConfiguracion();
    // The older form still writes the name prefix, the column count and the widths, but none of
    // the sort keys.
    EXPECT_EQ(
        SegunConfigparser(antigua.strFicheroConfiguracion),
        (QStringList{QStringLiteral("Copia - Configuracion|Columnas=2"), QStringLiteral("Copia - Columna1|Ancho=1500"),
                     QStringLiteral("Copia - Columna2|Ancho=900")}));
    // Puts sort keys into the saved section by hand. The older form must ignore them on loading:
    // SortKey stays 0 and the title "B" gets no mark.
    VUV_FINI::GrabarValorINI(antigua.strFicheroConfiguracion, QStringLiteral("Copia - Configuracion"),
                             QStringLiteral("Sorted"), QStringLiteral("S"));
    VUV_FINI::GrabarValorINI(antigua.strFicheroConfiguracion, QStringLiteral("Copia - Configuracion"),
                             QStringLiteral("SortKey"), QStringLiteral("1"));
    antigua.CargarConfiguracion();
    EXPECT_EQ(lvw->SortKey(), 0);
    EXPECT_EQ(lvw->Columns().Item(2)->Text(), QStringLiteral("B"));
}
