// A field format loaded from one row of its table: what each kind reads and what it leaves.
#include "DKLIB_GPAN/clsFormato.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using DKLIB_GPAN::clsFormato;

// These are the keys a complete row has. Fila adds them all because a column that is read but
// absent gives a message box, while an empty one does not.
const char* const kColumnas[] = {"FORMATO",     "FORMATO_GENERICO", "SEPARADORES_MILES", "SIGNO",
                                 "LONGITUD",    "DECIMALES",        "CEROS_IZQUIERDA",   "CEROS_DERECHA",
                                 "MAYUSCULAS",  "MOSTRAR_CERO",     "PUNTO_COMA",        "CUALQUIER_CARACTER",
                                 "ALFABETICOS", "DIGITOS",          "ESPACIOS",          "OTROS_CARACTERES",
                                 "PROHIBIDOS"};

// A row of the table: every column empty unless given.
vb::Collection Fila(const std::map<QString, QString>& valores)
{
    vb::Collection fila;
    for (const char* c : kColumnas) {
        // The loop goes over the column names and not over the values given, so a name in valores
        // that is not in kColumnas is dropped without notice.
        const auto it = valores.find(QString::fromUtf8(c));
        fila.Add(it == valores.end() ? QString() : it->second, QString::fromUtf8(c));
    }
    return fila;
}

// One row of the table together with what the format should hold after loading it.
struct Caso {
    const char* nombre;
    std::map<QString, QString> fila;
    QString generico;
    int longitud, decimales;
    bool signo, cualquiera, puntoComa;
};

TEST(Formato, CadaTipoLeeSusColumnas)
{
    // This row fills columns that some kinds ignore, with values unlike the defaults. Whether 12,
    // 4 or N reaches the format tells which columns a kind reads.
    const std::map<QString, QString> todo = {{"SEPARADORES_MILES", "S"}, {"SIGNO", "N"},      {"LONGITUD", "12"},
                                             {"DECIMALES", "4"},         {"PUNTO_COMA", "S"}, {"MOSTRAR_CERO", "S"}};
    // Each call works on its own copy of the common row, so the kinds do not affect one another.
    auto con = [&](const char* generico) {
        auto f = todo;
        f["FORMATO"] = QStringLiteral(" imp ");
        f["FORMATO_GENERICO"] = QString::fromUtf8(generico);
        return f;
    };
    // With LONGITUD 12, DECIMALES 4 and SIGNO N, IMPORTE takes 12 and the sign but keeps 2
    // decimals, while NUMERO takes all three. FECHA and HORA keep 10 and 8, and like CODIGO leave
    // the sign at true. Without a length IMPORTE gets 21, and a negative length such as -5 becomes
    // 0. TEXTO ignores the 12.
    const Caso casos[] = {
        {"importe sin longitud", {{"FORMATO_GENERICO", " importe "}}, "IMPORTE", 21, 2, false, true, false},
        {"importe lee signo y coma, no decimales", con("IMPORTE"), "IMPORTE", 12, 2, false, true, true},
        {"fecha de longitud fija", con("FECHA"), "FECHA", 10, 0, true, true, false},
        {"hora de longitud fija", con("HORA"), "HORA", 8, 0, true, true, false},
        {"numero lee decimales", con("NUMERO"), "NUMERO", 12, 4, false, true, true},
        {"numero de longitud negativa",
         {{"FORMATO_GENERICO", "NUMERO"}, {"LONGITUD", "-5"}, {"SIGNO", "S"}},
         "NUMERO",
         0,
         0,
         true,
         true,
         false},
        {"codigo no lee el signo", con("CODIGO"), "CODIGO", 12, 4, true, true, false},
        {"texto toma la longitud de la propiedad", con("TEXTO"), "TEXTO", 0, 0, true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testing_support::MessageRecorder boxes;
        clsFormato f;
        EXPECT_TRUE(f.booCargar(Fila(c.fila)));
        EXPECT_EQ(f.strFormatoGenerico, c.generico);
        EXPECT_EQ(f.lngLongitud, c.longitud);
        EXPECT_EQ(f.lngDecimales, c.decimales);
        EXPECT_EQ(f.booSigno, c.signo);
        EXPECT_EQ(f.booCualquierCaracter, c.cualquiera);
        EXPECT_EQ(f.booPuntoComa, c.puntoComa);
        // No kind loads the maximum number of digits from the row, so it stays 0 in all the cases.
        EXPECT_EQ(f.lngNumeroMaximoDigitos, 0);
    }
}

TEST(Formato, ElNombreVaEnMayusculasSinBlancos)
{
    clsFormato f;
    // Both names are cleaned in the same way, which is what lets a binding written as "importe"
    // find its format.
    f.booCargar(Fila({{"FORMATO", " importe "}, {"FORMATO_GENERICO", "IMPORTE"}}));
    EXPECT_EQ(f.strFormato, "IMPORTE");
}

TEST(Formato, IndicadoresSiNo)
{
    // S, X, -1 and True count as yes, with blanks and case ignored. An unknown word such as
    // "quizá" counts as no and not as an error.
    const std::pair<const char*, bool> casos[] = {{"S", true},    {" x ", true},    {"n", false},
                                                  {"", false},    {"-1", true},     {"0", false},
                                                  {"True", true}, {"False", false}, {"quizá", false}};
    for (const auto& [texto, si] : casos)
        EXPECT_EQ(clsFormato::booIndicador(QString::fromUtf8(texto)), si) << texto;
}

TEST(Formato, CodigoRellenaConCeros)
{
    clsFormato f;
    // CEROS_DERECHA is left empty, so the two fill flags are shown to be read separately.
    f.booCargar(
        Fila({{"FORMATO_GENERICO", "CODIGO"}, {"CEROS_IZQUIERDA", "x"}, {"MOSTRAR_CERO", "S"}, {"LONGITUD", "6"}}));
    EXPECT_TRUE(f.booCerosIZQ);
    EXPECT_FALSE(f.booCerosDER);
    EXPECT_TRUE(f.booMostrarCero);
}

TEST(Formato, TextoConCualquierCaracterYCaracteresPermitidosAvisaYAceptaCualquiera)
{
    testing_support::MessageRecorder boxes;
    boxes.Expect("Error al cargar el formato de pantalla 'NIF'\r\nEn un campo del tipo 'TEXTO' si ha marcado la "
                 "opción 'Cualquier Caracter'",
                 vb::vbOK, QStringLiteral("Cargar Formato"));
    clsFormato f;
    // CUALQUIER_CARACTER and DIGITOS contradict each other. After the warning the wider setting
    // wins and the digits flag stays false, but the forbidden characters are still read because
    // they limit either choice.
    f.booCargar(Fila({{"FORMATO", "NIF"},
                      {"FORMATO_GENERICO", "TEXTO"},
                      {"CUALQUIER_CARACTER", "S"},
                      {"DIGITOS", "S"},
                      {"PROHIBIDOS", "*#"}}));
    EXPECT_TRUE(f.booCualquierCaracter);
    EXPECT_FALSE(f.booDigitos);
    EXPECT_EQ(f.strProhibidos, "*#");
}

TEST(Formato, TextoConCaracteresPermitidos)
{
    testing_support::MessageRecorder boxes;
    clsFormato f;
    // With CUALQUIER_CARACTER at N the separate flags are read. ALFABETICOS and ESPACIOS are set,
    // while DIGITOS is empty and stays false.
    f.booCargar(Fila({{"FORMATO_GENERICO", "TEXTO"},
                      {"MAYUSCULAS", "S"},
                      {"CUALQUIER_CARACTER", "N"},
                      {"ALFABETICOS", "S"},
                      {"ESPACIOS", "X"},
                      {"OTROS_CARACTERES", " -. "},
                      {"LONGITUD", "30"}}));
    EXPECT_TRUE(f.booMayusculas);
    EXPECT_FALSE(f.booCualquierCaracter);
    EXPECT_TRUE(f.booAlfabeticos);
    EXPECT_FALSE(f.booDigitos);
    EXPECT_TRUE(f.booEspacios);
    // The list of other characters is trimmed, so " -. " becomes "-.". A blank at either end
    // cannot be allowed this way, which is what the ESPACIOS column is for.
    EXPECT_EQ(f.strOtrosCaracteres, "-.");
    // The 30 in the row is ignored, because a text field takes its length from the property it is
    // bound to.
    EXPECT_EQ(f.lngLongitud, 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(Formato, TipoDesconocidoAvisaYNoLeeMas)
{
    // An empty kind is treated as an unknown one and gives the same box, with nothing between the
    // quotes.
    for (const char* generico : {"MONEDA", ""}) {
        testing_support::MessageRecorder boxes;
        boxes.Expect(QStringLiteral("Formato Genérico desconocido: '%1'").arg(QString::fromUtf8(generico)), vb::vbOK,
                     QStringLiteral("Cargar Formatos"));
        clsFormato f;
        // LONGITUD 9 and SIGNO N differ from the defaults, so a length of 0 and a sign of true
        // prove that reading stopped at the unknown kind.
        f.booCargar(Fila({{"FORMATO_GENERICO", QString::fromUtf8(generico)}, {"LONGITUD", "9"}, {"SIGNO", "N"}}));
        EXPECT_EQ(f.lngLongitud, 0);
        EXPECT_TRUE(f.booSigno);
    }
}

TEST(Formato, UnaColumnaQueFaltaSeAvisaYElRestoSeLee)
{
    testing_support::MessageRecorder boxes;
    boxes.Expect("", vb::vbOK, QStringLiteral("Cargar"));
    vb::Collection fila;
    // The row is built by hand because Fila would supply the columns that have to be missing here.
    fila.Add(QStringLiteral("X"), QStringLiteral("FORMATO"));
    fila.Add(QStringLiteral("NUMERO"), QStringLiteral("FORMATO_GENERICO"));
    fila.Add(QStringLiteral("7"), QStringLiteral("LONGITUD"));
    fila.Add(QStringLiteral("N"), QStringLiteral("SIGNO"));
    // SEPARADORES_MILES, PUNTO_COMA, MOSTRAR_CERO and DECIMALES are missing: one box each.
    boxes.Expect("", vb::vbOK, QStringLiteral("Cargar"))
        .Expect("", vb::vbOK, QStringLiteral("Cargar"))
        .Expect("", vb::vbOK, QStringLiteral("Cargar"));
    clsFormato f;
    // Loading still returns true, so the result alone does not tell that columns were missing. The
    // fields behind them keep their defaults, as with the 0 decimals below. Other absent columns,
    // such as MAYUSCULAS, give no box because NUMERO does not read them.
    EXPECT_TRUE(f.booCargar(fila));
    EXPECT_FALSE(f.booSigno);
    EXPECT_EQ(f.lngLongitud, 7);
    EXPECT_EQ(f.lngDecimales, 0);
}

} // namespace
