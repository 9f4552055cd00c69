// The viewer class: the checks of its settings, the loading from the read database (which it leaves
// as it was), the prefix of its tables, and the format under which it shows a record.
#include "VisorFixture.h"

#include "DKLIB_VISOR/ClsTipo.h"
#include "support/Databases.h"
#include "vb/Conversions.h"

#include <QCryptographicHash>

using namespace visor_pruebas;

namespace {

// Hashes the whole content of the file, so two equal digests, one taken before a step and one
// after it, show that the step left the bytes as they were.
QByteArray Huella(const QString& ruta)
{
    return QCryptographicHash::hash(testing_support::ReadBytes(ruta), QCryptographicHash::Sha256);
}

using Visor = VisorFixture;

// The masks are checked before the database. strBDL names a file that does not exist, yet the box
// is about the masks and booInicializar gives False there, without going on to complain about the
// file.
TEST_F(Visor, SinMascarasSoloAvisaDeEllasAunqueFalteLaBase)
{
    // A mask of blanks counts as no mask, like an empty one. Each pair gets a viewer of its own,
    // so the second pass owes nothing to the first.
    for (const auto& [disquete, internet] : {std::pair{"", ""}, std::pair{"  ", " "}}) {
        auto v = NuevoVisor();
        v->strMascaraFicDisquete = QString::fromLatin1(disquete);
        v->strMascaraFicInternet = QString::fromLatin1(internet);
        v->strBDL = dir.file(QStringLiteral("no.doz"));
        // The box is announced before the call that shows it, with its exact text, button and
        // title.
        cajas.Expect(QStringLiteral("Debe consignar al menos una de las máscaras."), vb::vbOK, QStringLiteral("TZK"));
        EXPECT_FALSE(v->booInicializar());
        cajas.VerifyAllShown();
    }
    // One box for each of the two passes. A further box about the missing database would raise the
    // count.
    EXPECT_EQ(cajas.Count(), 2);
}

// Here the masks pass and the next check, the one of the database, stops the start.
TEST_F(Visor, UnaBaseQueFaltaSeNombraEntreApostrofos)
{
    // With the disk mask emptied the box is still the one about the database, so one mask of the
    // two is enough to pass the first check.
    visor->strMascaraFicDisquete.clear();
    visor->strBDL = dir.file(QStringLiteral("no.doz"));
    cajas.Expect(QStringLiteral("Falta (o no existe) la base de datos de lectura.'") + visor->strBDL +
                     QStringLiteral("'"),
                 vb::vbOK, QStringLiteral("TZK"));
    EXPECT_FALSE(Inicializar());
    EXPECT_EQ(cajas.Count(), 1);
    // Compares the whole text, path included. The opening apostrophe follows the full stop with no
    // blank between them, and a change of that punctuation breaks the test.
    EXPECT_EQ(cajas.Last().text, QStringLiteral("Falta (o no existe) la base de datos de lectura.'") + visor->strBDL +
                                     QStringLiteral("'"));
}

// One successful start fills three things that are asked for separately afterwards: the messages,
// the formats and the record types.
TEST_F(Visor, CargaMensajesFormatosYTiposSinTocarLaBase)
{
    // Taken before Inicializar, since the comparison at the end needs the state of the file from
    // before the load.
    const QByteArray antes = Huella(bdl);
    ASSERT_TRUE(Inicializar());
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(visor->objGesMsg->strMensaje(QStringLiteral("M_ERR_ZIP")),
              QStringLiteral("No se ha podido descomprimir el fichero de presentación por Internet."));
    // Formats and types are two collections that happen to have the same size here. Both counts
    // depend on the database at bdl and change with its rows.
    EXPECT_EQ(visor->GesFicheros->colFormatos().Count(), 6);
    EXPECT_EQ(visor->objGesTipos->colTipos.Count(), 6);
    EXPECT_EQ(visor->strObtenerDescripcion(QStringLiteral("9")), QStringLiteral("Rectificación"));
    EXPECT_EQ(visor->strObtenerTipoPadre(QStringLiteral("1")), QStringLiteral("0")); // collective until told
    EXPECT_TRUE(visor->booExclusivoColectivas(QStringLiteral("0")));
    EXPECT_EQ(Huella(bdl), antes);
}

// strNombre is the part before the underscore in the names of the two tables. The new tables are
// told from the usual ones by their content: one type instead of six, and other words for the same
// codes.
TEST_F(Visor, ElNombreEligeLasTablasDeMensajesYTipos)
{
    // The second set of tables is added to the same database before the start. Its single type "1"
    // makes the count below tell which table was read.
    testing_support::ExecuteIn(
        bdl, {QStringLiteral("CREATE TABLE [OTRO_MENSAJES] ([TAG] TEXT(30) NOT NULL PRIMARY KEY, [DES_CAS] MEMO, "
                             "[DES_EUS] MEMO)"),
              QStringLiteral("INSERT INTO [OTRO_MENSAJES] VALUES ('M_ESPERE', 'Aguarde', 'Itxoin')"),
              QStringLiteral("CREATE TABLE [OTRO_REGISTROS_TRATABLES] ([TIPO_REG] TEXT(20) NOT NULL PRIMARY KEY, "
                             "[PADRE_COLECTIVA] TEXT(20), [PADRE_INDIVIDUAL] TEXT(20), [EXCLUSIVO_COLECTIVAS] TEXT(1), "
                             "[CAMPO_CONTENIDO] TEXT(50), [DES_CAS] TEXT(50), [DES_EUS] TEXT(50))"),
              QStringLiteral("INSERT INTO [OTRO_REGISTROS_TRATABLES] VALUES ('1', 'RAIZ', 'RAIZ', 'N', "
                             "'NIF_DECLARANTE', 'Otro declarante', 'Beste aitortzailea')")});
    // Name and language are given before Inicializar, because they decide which table and which
    // description column the load reads.
    visor->strNombre = QStringLiteral("OTRO");
    visor->strIdioma = QStringLiteral("E");
    ASSERT_TRUE(Inicializar());
    // With language "E" the text comes from DES_EUS, "Itxoin", and not from DES_CAS, "Aguarde".
    EXPECT_EQ(visor->objGesMsg->strMensaje(QStringLiteral("M_ESPERE")), QStringLiteral("Itxoin"));
    EXPECT_EQ(visor->objGesTipos->colTipos.Count(), 1);
    EXPECT_EQ(visor->strObtenerDescripcion(QStringLiteral("1")), QStringLiteral("Beste aitortzailea"));
    // A record of a format that is no type of this table is not shown.
    EXPECT_EQ(visor->strObtenerFormato(Declarante(QStringLiteral("A"))), QStringLiteral("1"));
    // A signature record fits format "8", and with the usual tables it is shown as "8". Here "8"
    // is missing from the types, so the answer is empty although the format itself is loaded.
    EXPECT_EQ(visor->strObtenerFormato(Firma(QStringLiteral("A"))), QString());
}

// The answer is the format that fits the record if its checks pass. Otherwise it is
// strFormatoDesconocido, provided the record passes the checks of that format, and if not, an
// empty string.
TEST_F(Visor, ElFormatoConElQueSeMuestraUnRegistro)
{
    ASSERT_TRUE(Inicializar());
    const QString rectificacion = Rectificacion(QStringLiteral("C"));
    QString ajena = rectificacion;
    ajena[0] = u'5'; // fits no format; with "9" first it passes the checks of "9"
    QString erronea = Declarante(QStringLiteral("A"));
    // Characters 4 to 7, counted from zero, hold the year. The replacement has the same length, so
    // the fields after it stay in place.
    erronea.replace(4, 4, QStringLiteral("ABCD")); // a year of letters: no format's checks pass
    QString ajenaErronea = erronea;
    // Joins both faults: no format fits the first character, and the year also fails the checks of
    // "9".
    ajenaErronea[0] = u'5';
    struct Caso {
        const char* nombre;
        QString registro;
        // Goes into strFormatoDesconocido before the record is looked up; the field after it is
        // the format expected back.
        const char* desconocido;
        const char* formato;
    };
    // An unknown format of two blanks is not taken as empty: the rectification comes back under
    // those same two blanks, while with an empty setting it comes back under nothing.
    const Caso casos[] = {
        {"declarante", Declarante(QStringLiteral("A")), "9", "1"},
        {"operación", Operacion(QStringLiteral("B")), "9", "2"},
        {"firma", Firma(QStringLiteral("D")), "9", "8"},
        {"presentador", Presentador(QStringLiteral("E")), "9", "0"},
        {"rectificación: falla los controles de 2, pasa los de 9", rectificacion, "9", "9"},
        {"rectificación sin formato de desconocidos", rectificacion, "", ""},
        {"rectificación con un formato de desconocidos en blanco", rectificacion, "  ", "  "},
        {"ningún formato, pasa los controles de 9", ajena, "9", "9"},
        {"ningún formato, sin formato de desconocidos", ajena, "", ""},
        {"con errores", erronea, "9", ""},
        {"ningún formato, falla los de 9", ajenaErronea, "9", ""},
    };
    for (const Caso& c : casos) {
        // The setting changes between calls on a viewer that has already started, so it has to be
        // read at each lookup and not kept from the load.
        visor->strFormatoDesconocido = QString::fromLatin1(c.desconocido);
        EXPECT_EQ(visor->strObtenerFormato(c.registro), QString::fromLatin1(c.formato)) << c.nombre;
    }
    // A record with errors is answered with an empty format and no box.
    EXPECT_EQ(cajas.Count(), 0);
}

// The value is cut by the format the engine finds for the record, not by the one it is shown
// under.
TEST_F(Visor, ElValorDeUnCampoLoCortaElMotor)
{
    ASSERT_TRUE(Inicializar());
    EXPECT_EQ(visor->strObtenerValorCampo(Declarante(QStringLiteral("B12345678")), QStringLiteral("NIF_DECLARANTE")),
              QStringLiteral("B12345678"));
    QString ajena = Rectificacion(QStringLiteral("C"));
    ajena[0] = u'5';
    // The record begins with "5", which fits no format. It could be shown as "9", but its field is
    // empty because the engine has no format to cut it by.
    EXPECT_EQ(visor->strObtenerValorCampo(ajena, QStringLiteral("NIF_OPERADOR")), QString());
    vb::Collection pares;
    EXPECT_TRUE(visor->booFTO_CamposValoresCOL(Operacion(QStringLiteral("B")), pares));
    // The collection passed in is filled with one pair per field, 11 for a record of format "2".
    EXPECT_EQ(pares.Count(), 11);
}

// Beside the format it is shown under, a record's format as the engine finds it, whatever its checks;
// a field read in that format is the field read by looking the record up again.
TEST_F(Visor, ElFormatoDelMotorYSusCampos)
{
    ASSERT_TRUE(Inicializar());
    QString ajena = Rectificacion(QStringLiteral("C"));
    ajena[0] = u'5';
    QString erronea = Declarante(QStringLiteral("A"));
    erronea.replace(4, 4, QStringLiteral("ABCD"));
    // mostrado is the returned format and motor the one written to the second argument; they
    // differ when the checks fail.
    struct Caso {
        QString registro;
        const char* mostrado;
        const char* motor;
        const char* campo;
    };
    // The rectification is shown as "9" but the engine finds "2". The record with a bad year is
    // not shown, yet the engine finds "1". The one beginning with "5" is shown as "9" and the
    // engine finds nothing.
    const Caso casos[] = {
        {Declarante(QStringLiteral("A1")), "1", "1", "NIF_DECLARANTE"},
        {Operacion(QStringLiteral("B2")), "2", "2", "NIF_OPERADOR"},
        {Rectificacion(QStringLiteral("C3")), "9", "2", "NIF_OPERADOR"},
        {erronea, "", "1", "NIF_DECLARANTE"},
        {ajena, "9", "", "NIF_OPERADOR"},
    };
    for (const Caso& c : casos) {
        // Starts with a text that is no format, so a call that left the argument untouched would
        // be noticed, above all where an empty one is expected.
        QString motor = QStringLiteral("previo");
        EXPECT_EQ(visor->strObtenerFormato(c.registro, motor), QString::fromLatin1(c.mostrado)) << c.mostrado;
        EXPECT_EQ(motor, QString::fromLatin1(c.motor)) << c.mostrado;
        const QString campo = QString::fromLatin1(c.campo);
        // Passing the engine's format has to give the same field as leaving the lookup to the
        // method, also when that format is empty.
        EXPECT_EQ(visor->strObtenerValorCampo(c.registro, campo, motor), visor->strObtenerValorCampo(c.registro, campo))
            << c.mostrado;
    }
    // Fixes an actual value, since the comparison in the loop would also hold between two empty
    // strings. The trim drops the blanks that fill the field after "C3".
    EXPECT_EQ(vb::Trim(visor->strObtenerValorCampo(Rectificacion(QStringLiteral("C3")), QStringLiteral("NIF_OPERADOR"),
                                                   QStringLiteral("2"))),
              QStringLiteral("C3"));
    EXPECT_EQ(cajas.Count(), 0);
}

// A type that is not loaded gives False or an empty text after a box titled for the member asked.
// Through the viewer the title is "Exclusivo Colectivas", while the type manager asked directly
// uses "DKLIB_VISOR".
TEST_F(Visor, ExclusivoColectivasDeUnTipoQueNoEstaAvisaYDaFalso)
{
    ASSERT_TRUE(Inicializar());
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Exclusivo Colectivas"));
    EXPECT_FALSE(visor->booExclusivoColectivas(QStringLiteral("7")));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Obtener Descripcion"));
    EXPECT_EQ(visor->strObtenerDescripcion(QStringLiteral("7")), QString());
}

} // namespace
