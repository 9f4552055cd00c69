// Custom format files: load and save (read back by Python's configparser), one field saved or
// replaced, record types made from the engine's formats, a record's values by name and by counter, and
// records built from values; the importer's four steps on a special record.
#include "DKLIB_VURU/clsFPFichero.h"
#include "ProcesadorFixture.h"
#include "VuruFixture.h"
#include "support/MessageRecorder.h"

#include "Comun/VUV_FINI.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

using namespace vuru_pruebas;
using DKLIB_VURU::clsFPCampo;
using DKLIB_VURU::clsFPFichero;
using DKLIB_VURU::clsFPFormato;
using testing_support::MessageRecorder;

namespace {

QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::shared_ptr<clsFPCampo> NuevoCampo(const QString& nombre, const QString& tipo, int32_t inicio, int32_t longitud,
                                       bool clave = false, const QString& defecto = QString())
{
    auto c = std::make_shared<clsFPCampo>();
    c->strNombre = nombre;
    c->strTipo = tipo;
    c->lngPosicionInicial = inicio;
    c->lnglongitud = longitud;
    c->booImportable = true;
    c->booClave = clave;
    c->strValorDefecto = defecto;
    return c;
}

std::shared_ptr<clsFPFormato> NuevoFormato(const QString& nombre, const QList<std::shared_ptr<clsFPCampo>>& campos)
{
    auto f = std::make_shared<clsFPFormato>();
    f->strNombre = nombre;
    for (const auto& c : campos)
        f->colCampos.Add(vb::ToVariant(vb::ObjectPtr(c)), c->strNombre);
    f->GenerarDatosCalculados();
    return f;
}

// Two record types recognised by their first character ("TIPO1" by "1", "9" by a "2" like the
// operations), and one the records "2" would fit as well, after them.
void Llenar(clsFPFichero& fichero)
{
    auto contador = NuevoCampo("IMPORTE", "NUM", 2, 5);
    contador->lngContador = 12;
    contador->booObligatorio = true;
    contador->strValorDefecto = "0"; // a NUM default is held in its comparison form
    const auto agregar = [&](const std::shared_ptr<clsFPFormato>& f) {
        fichero.colFormatos.Add(vb::ToVariant(vb::ObjectPtr(f)), f->strNombre);
    };
    agregar(NuevoFormato("TIPO1", {NuevoCampo("TIPO_REG", "NUM", 1, 1, true, "1"), contador,
                                   NuevoCampo("NOMBRE", "TXT", 7, 4)}));
    agregar(NuevoFormato("9", {NuevoCampo("TIPO_REG", "NUM", 1, 1, true, "2"), NuevoCampo("CLAVE", "TXT", 2, 1)}));
    agregar(NuevoFormato("OTRO", {NuevoCampo("TIPO_REG", "NUM", 1, 1, true, "2")}));
    fichero.GenerarDatosCalculados();
}

QStringList SeccionesPython(const QString& ruta)
{
    QProcess p;
    p.start("python3", {"-c",
                        "import configparser, sys\n"
                        "c = configparser.ConfigParser(interpolation=None)\n"
                        "c.optionxform = str\n"
                        "c.read(sys.argv[1], encoding='utf-8')\n"
                        "for s in c.sections():\n"
                        "    print(s + ': ' + ','.join(c[s].keys()))\n",
                        ruta});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n');
}

class FicheroPersonalizado : public Procesador {
protected:
    MessageRecorder cajas;
};

} // namespace

TEST_F(FicheroPersonalizado, CargarSinFormatosYFicherosQueNoSeCargan)
{
    const QString ini = dir.file("VACIO.INI");
    VUV_FINI::GrabarValorINI(ini, "General", "NUM_FORMATOS", "0");
    clsFPFichero fichero;
    ASSERT_TRUE(fichero.booCargar(ini));
    EXPECT_EQ(fichero.strFichero(), ini);
    EXPECT_EQ(fichero.colFormatos.Count(), 0);

    // A file that is not there, or a count that is no number: reported, and the last file stays.
    for (const QString& malo : {dir.file("NO_ESTA.INI"), dir.file("MALO.INI")}) {
        VUV_FINI::GrabarValorINI(dir.file("MALO.INI"), "General", "NUM_FORMATOS", "dos");
        cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Formato"));
        EXPECT_FALSE(fichero.booCargar(malo));
        cajas.VerifyAllShown();
        EXPECT_EQ(fichero.strFichero(), ini);
    }

    // One field is only saved into a loaded file.
    clsFPFichero nuevo;
    Llenar(nuevo);
    cajas.Expect(QStringLiteral("No se puede guardar un campo sin haber cargado antes el fichero."), vb::vbOK,
                 QStringLiteral("Guadar Campo: 'NOMBRE' del Formato 'TIPO1'."));
    EXPECT_FALSE(nuevo.booGuardarCampo("TIPO1", "NOMBRE"));
}

// A count for which the file has no sections, or a field reaching past the longest record a format
// holds, is refused with the load's box at once (a small file, an absurd number).
TEST_F(FicheroPersonalizado, CuentasYLongitudesDesmesuradasSeRechazanEnSeguida)
{
    clsFPFichero buena;
    Llenar(buena);
    const QString original = dir.file("FP.INI");
    ASSERT_TRUE(buena.booGuardar(original));
    const struct {
        const char* caso;
        const char* seccion;
        const char* clave;
        const char* valor;
        const char* titulo;
    } casos[] = {
        {"NUM_FORMATOS", "General", "NUM_FORMATOS", "2000000000", "Cargar Formato"},
        {"NUM_FORMATOS one past the sections", "General", "NUM_FORMATOS", "4", "Cargar Formato"},
        {"NUM_CAMPOS", "Formato01", "NUM_CAMPOS", "2000000000", "Cargar Formato Personalizado"},
        {"LONGITUD", "Formato01_Campo03", "LONGITUD", "2000000000", "Cargar campo de formato personalizado"},
        {"P_INICIAL", "Formato01_Campo03", "P_INICIAL", "2000000000", "Cargar campo de formato personalizado"},
        {"a field ending one past the limit", "Formato01_Campo03", "LONGITUD", "9995",
         "Cargar campo de formato personalizado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ini = dir.file("MALO.INI");
        QFile::remove(ini);
        ASSERT_TRUE(QFile::copy(original, ini));
        VUV_FINI::GrabarValorINI(ini, c.seccion, c.clave, c.valor);
        clsFPFichero fichero;
        QElapsedTimer reloj;
        reloj.start();
        cajas.Expect(QString(), vb::vbOK, QString::fromUtf8(c.titulo));
        EXPECT_FALSE(fichero.booCargar(ini));
        EXPECT_LT(reloj.elapsed(), 1000);
        cajas.VerifyAllShown();
        EXPECT_EQ(fichero.strFichero(), QString());
    }
    // A field that ends at the limit loads.
    VUV_FINI::GrabarValorINI(original, "Formato01_Campo03", "LONGITUD", "9994");
    clsFPFichero limite;
    EXPECT_TRUE(limite.booCargar(original));
}

TEST_F(FicheroPersonalizado, GuardarCargarYGuardarDanLosMismosBytes)
{
    clsFPFichero fichero;
    fichero.strDescripcionCAS = "Registros especiales";
    Llenar(fichero);
    const QString ini = dir.file("FP.INI");
    ASSERT_TRUE(fichero.booGuardar(ini));
    const QByteArray primero = Leer(ini);
    const QStringList secciones = SeccionesPython(ini);
    ASSERT_EQ(secciones.size(), 1 + 3 + 3 + 2 + 1);
    EXPECT_EQ(secciones[0], QStringLiteral("General: DES_CAS,DES_EUS,NUM_FORMATOS"));
    EXPECT_EQ(secciones[1], QStringLiteral("Formato01: NOMBRE,DES_CAS,DES_EUS,NUM_CAMPOS"));
    EXPECT_EQ(secciones[2], QStringLiteral("Formato01_Campo01: NOMBRE,OBLIGATORIO,CLAVE,DES_CAS,DES_EUS,TIPO,"
                                           "P_INICIAL,LONGITUD,LMAX,VDEF,IMPORTABLE,MODIFICABLE,TAG,CONTADOR"));
    EXPECT_EQ(secciones.last(), QStringLiteral("Formato03_Campo01: NOMBRE,OBLIGATORIO,CLAVE,DES_CAS,DES_EUS,TIPO,"
                                               "P_INICIAL,LONGITUD,LMAX,VDEF,IMPORTABLE,MODIFICABLE,TAG,CONTADOR"));

    clsFPFichero leido;
    ASSERT_TRUE(leido.booCargar(ini));
    EXPECT_EQ(leido.strDescripcionCAS, QStringLiteral("Registros especiales"));
    ASSERT_EQ(leido.colFormatos.Count(), 3);
    ASSERT_TRUE(leido.booGuardar(ini));
    EXPECT_EQ(Leer(ini).toStdString(), primero.toStdString());

    // Fewer record types: the surplus sections stay and are not read again.
    leido.colFormatos.Remove("OTRO");
    ASSERT_TRUE(leido.booGuardar(ini));
    EXPECT_TRUE(Leer(ini).contains("[Formato03]"));
    clsFPFichero otra;
    ASSERT_TRUE(otra.booCargar(ini));
    EXPECT_EQ(otra.colFormatos.Count(), 2);

    // A field saved alone, after the load, under its current numbers.
    auto nombre = vb::ToObjectAs<clsFPCampo>(
        vb::ToObjectAs<clsFPFormato>(otra.colFormatos.Item("tipo1"))->colCampos.Item("NOMBRE"));
    nombre->lnglongitud = 9;
    ASSERT_TRUE(otra.booGuardarCampo("tipo1", "nombre"));
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, "Formato01_Campo03", "LONGITUD", ""), QStringLiteral("9"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Guadar Campo: 'NADA' del Formato 'TIPO1'."));
    EXPECT_FALSE(otra.booGuardarCampo("TIPO1", "NADA"));
}

TEST_F(FicheroPersonalizado, ValoresDeUnRegistroPorNombreYPorContador)
{
    clsFPFichero fichero;
    Llenar(fichero);
    vb::Collection valores, errores;
    QString formato;
    ASSERT_TRUE(fichero.booRecuperarValoresRegistro("100042JUAN", valores, formato, true, false, &errores));
    EXPECT_EQ(formato, QStringLiteral("TIPO1"));
    EXPECT_EQ(valores.ItemText("IMPORTE"), QStringLiteral("00042"));
    EXPECT_EQ(valores.ItemText("NOMBRE"), QStringLiteral("JUAN"));

    // The first record type in file order that recognises it.
    formato.clear();
    ASSERT_TRUE(fichero.booRecuperarValoresRegistro("2X", valores, formato, false));
    EXPECT_EQ(formato, QStringLiteral("9"));

    // By counter: a field without counter has no entry; validation reports what the by-name call does.
    formato.clear();
    EXPECT_FALSE(fichero.booFTO_MAC("100000JUAN", valores, formato, true, false, &errores));
    EXPECT_EQ(Textos(valores), QStringList{"00000"});
    EXPECT_EQ(valores.KeyAt(1), QStringLiteral("K_12"));
    vb::Collection porNombre;
    formato.clear();
    EXPECT_FALSE(fichero.booRecuperarValoresRegistro("100000JUAN", porNombre, formato, true, false, &errores));
    EXPECT_EQ(Textos(errores), (QStringList{"Campo obligatorio vacío: 'IMPORTE'.", "Campo obligatorio vacío: 'IMPORTE'."}));

    // A record no record type recognises: the text without its final stop, the values untouched.
    errores.Clear();
    formato.clear();
    EXPECT_FALSE(fichero.booRecuperarValoresRegistro("7", valores, formato, false, false, &errores));
    EXPECT_EQ(Textos(errores), QStringList{"El registro no pertenece a ninguno de los formatos posibles"});
    EXPECT_EQ(valores.Count(), 1);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroPersonalizado, LosCuatroPasosDelImportadorEnUnRegistroEspecial)
{
    clsFPFichero guardado;
    Llenar(guardado);
    const QString ini = dir.file("PERSONALES.INI");
    ASSERT_TRUE(guardado.booGuardar(ini));

    clsFPFichero fichero;
    ASSERT_TRUE(fichero.booCargar(ini));
    vb::Collection valores;
    QString formato = "9";
    ASSERT_TRUE(fichero.booRecuperarValoresRegistro("2Z", valores, formato, false, true, nullptr, false));
    vb::Collection errores;
    ASSERT_TRUE(vb::ToObjectAs<clsFPFormato>(fichero.colFormatos.Item("9"))->booValidar(valores, errores, false, false));
    EXPECT_EQ(valores.ItemText("TIPO_REG"), QStringLiteral("2"));
}

TEST_F(FicheroPersonalizado, RegistrosConstruidosDesdeValoresPorNombre)
{
    clsFPFichero fichero;
    Llenar(fichero);
    vb::Collection valores;
    valores.Add(QStringLiteral("1"), QStringLiteral("TIPO_REG"));
    valores.Add(QStringLiteral("42"), QStringLiteral("importe"));
    valores.Add(QStringLiteral("ÑU"), QStringLiteral("NOMBRE"));
    EXPECT_EQ(fichero.strGenerarRegistro(" tipo1 ", valores), QStringLiteral("100042ÑU  "));
    EXPECT_EQ(fichero.strGenerarRegistro("TIPO1", vb::Collection()), QStringLiteral("000000    "));

    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Generar Registro"));
    EXPECT_EQ(fichero.strGenerarRegistro("NADA", valores), QString());
    // A field starting at 0 gives no record.
    vb::ToObjectAs<clsFPFormato>(fichero.colFormatos.Item("9"))->colCampos.Add(
        vb::ToVariant(vb::ObjectPtr(NuevoCampo("CERO", "TXT", 0, 1))), "CERO");
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Generar Registro"));
    EXPECT_EQ(fichero.strGenerarRegistro("9", valores), QString());

    vb::Collection filas;
    fichero.ObtenerDatosFormato("tipo1", filas);
    EXPECT_EQ(filas.Count(), 3);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Obtener datos Formato"));
    fichero.ObtenerDatosFormato("NADA", filas);
    EXPECT_EQ(filas.Count(), 3);
}

TEST_F(FicheroPersonalizado, TiposDeRegistroDesdeLosFormatosDelMotor)
{
    FilaFormato cent = FCampo("1", 3, "IMPORTE", 5, "CENT");
    cent.contador = "31";
    FilaFormato signo = FCampo("2", 2, "SIGNO", 3, "NUM+-");
    ASSERT_TRUE(Cargar({FDefine("1", 1, "1"), cent, FDefine("2", 1, "2"), signo, FDefine("T", 1, "T"),
                        FTabla("T", 2, "TB", 2, 1), FCampo("T", 3, "A", 1)}));
    clsFPFichero fichero;
    cajas.Expect(QStringLiteral("No se puede importar el formato 'T' ya que contiene tablas."), vb::vbOK,
                 QStringLiteral("DKLIB_VURU"));
    cajas.Expect(QStringLiteral("Campo de tipo no convertible 'NUM+-' , se asume TEXTO.\r\n Formato: 2\r\n Campo: SIGNO"),
                 vb::vbOK, QStringLiteral("DKLIB_VURU"));
    ASSERT_TRUE(fichero.booImportarFormato(procesador));
    cajas.VerifyAllShown();
    ASSERT_EQ(fichero.colFormatos.Count(), 2);
    EXPECT_EQ(fichero.colFormatos.KeyAt(1), QStringLiteral("2"));
    EXPECT_EQ(fichero.colFormatos.KeyAt(2), QStringLiteral("1"));
    const auto uno = vb::ToObjectAs<clsFPFormato>(fichero.colFormatos.Item("1"));
    EXPECT_EQ(uno->lngNumero, 0); // until the file's computed data
    const auto importe = vb::ToObjectAs<clsFPCampo>(uno->colCampos.Item("IMPORTE"));
    EXPECT_EQ(importe->strTipo, QStringLiteral("NUM"));
    EXPECT_EQ(importe->lngPosicionInicial, 2);
    EXPECT_EQ(importe->lngContador, 31);
    EXPECT_EQ(importe->lngLongitudMaxima, -1);
    const auto tipo = vb::ToObjectAs<clsFPCampo>(uno->colCampos.Item("TIPO"));
    EXPECT_TRUE(tipo->booClave);
    EXPECT_FALSE(tipo->booModificable);
    EXPECT_TRUE(uno->booIdentificarRegistro("1"));
    EXPECT_EQ(vb::ToObjectAs<clsFPCampo>(
                  vb::ToObjectAs<clsFPFormato>(fichero.colFormatos.Item("2"))->colCampos.Item("SIGNO"))
                  ->strTipo,
              QStringLiteral("TXT"));

    // Again: both names are taken already; by a list of names and positions.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Importar Formato"));
    vb::Collection lista;
    lista.Add(QStringLiteral("1"));
    lista.Add(QStringLiteral("NADA"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Importar Formato"));
    EXPECT_FALSE(fichero.booImportarFormato(procesador, &lista));
    EXPECT_EQ(fichero.colFormatos.Count(), 2);

    // A replaced field keeps its place; without a loaded file the change stays in memory.
    auto nuevo = NuevoCampo("IMPORTE", "NUM", 2, 9);
    ASSERT_TRUE(fichero.booModificarCampo("1", nuevo));
    EXPECT_EQ(uno->colCampos.KeyAt(2), QStringLiteral("IMPORTE"));
    EXPECT_EQ(vb::ToObjectAs<clsFPCampo>(uno->colCampos.Item(2)), nuevo);
    EXPECT_EQ(nuevo->lngNumero, 2);
    EXPECT_EQ(uno->lnglongitud(), 10);

    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Modificar Campo"));
    cajas.Expect(QStringLiteral("No se pudo encontrar el campo 'OTRO' del formato '1'."), vb::vbOK,
                 QStringLiteral("DKLIB_VURU"));
    EXPECT_FALSE(fichero.booModificarCampo("1", NuevoCampo("OTRO", "NUM", 2, 9)));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Modificar Campo"));
    cajas.Expect(QStringLiteral("No se pudo hallar el formato 'X'."), vb::vbOK, QStringLiteral("DKLIB_VURU"));
    EXPECT_FALSE(fichero.booModificarCampo("X", nuevo));
    EXPECT_EQ(uno->colCampos.Count(), 2);

    // With a file loaded the replaced field is written under its section.
    const QString ini = dir.file("IMPORTADOS.INI");
    ASSERT_TRUE(fichero.booGuardar(ini));
    clsFPFichero cargado;
    ASSERT_TRUE(cargado.booCargar(ini));
    ASSERT_TRUE(cargado.booModificarCampo("1", NuevoCampo("IMPORTE", "NUM", 2, 4)));
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, "Formato02_Campo02", "LONGITUD", ""), QStringLiteral("4"));
}

// A save that writes nothing answers False after its box: a missing folder, or a value with a line
// break (an INI value is one line), which is refused before anything is written.
TEST_F(FicheroPersonalizado, GuardarQueNoEscribeAvisaYRespondeFalso)
{
    clsFPFichero fichero;
    Llenar(fichero);
    const QString sinCarpeta = dir.file("no/existe/FP.INI");
    cajas.Expect(QString(), vb::vbOK);
    EXPECT_FALSE(fichero.booGuardar(sinCarpeta));
    EXPECT_FALSE(QFile::exists(sinCarpeta));
    EXPECT_EQ(cajas.Count(), 1);

    // A line break in the file's description, in a format's, in a field's: nothing of that level written.
    const QString ini = dir.file("SALTO.INI");
    fichero.strDescripcionCAS = "dos\nlineas";
    cajas.Expect("saltos de línea", vb::vbOK);
    EXPECT_FALSE(fichero.booGuardar(ini));
    EXPECT_FALSE(QFile::exists(ini));

    fichero.strDescripcionCAS = "una";
    ASSERT_TRUE(fichero.booGuardar(ini));
    const QByteArray guardado = Leer(ini);
    clsFPFichero leido;
    ASSERT_TRUE(leido.booCargar(ini));
    auto formato = vb::ToObjectAs<clsFPFormato>(leido.colFormatos.Item("TIPO1"));
    auto campo = vb::ToObjectAs<clsFPCampo>(formato->colCampos.Item("NOMBRE"));
    campo->strDescripcionEUS = "bat\r\nbi";
    campo->lnglongitud = 7;
    cajas.Expect("saltos de línea", vb::vbOK);
    EXPECT_FALSE(leido.booGuardarCampo("TIPO1", "NOMBRE"));
    EXPECT_EQ(Leer(ini).toStdString(), guardado.toStdString());
    formato->strDescripcionCAS = "a\rb";
    cajas.Expect("saltos de línea", vb::vbOK);
    EXPECT_FALSE(formato->booGuardar(ini, 1));
    EXPECT_EQ(Leer(ini).toStdString(), guardado.toStdString());

    // The field saved alone into a file that can no longer be written (a folder stands at its path).
    campo->strDescripcionEUS = "bat";
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini));
    cajas.Expect(QString(), vb::vbOK);
    EXPECT_FALSE(leido.booGuardarCampo("TIPO1", "NOMBRE"));
    EXPECT_TRUE(QFileInfo(ini).isDir());
}
