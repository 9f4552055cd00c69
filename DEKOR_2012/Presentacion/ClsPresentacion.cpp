/*
 * Turns one or more selected declarations into the files of a print or Internet job, runs the
 * print module on them and stamps the declarations once the job is complete.
 * booRealizarPresentacion drives the run: it asks for the options, has the declarations loaded and
 * validated into an error tree, has the data and parameter files written, then reads the module's
 * errors file. Values travel as named objects inside nested collections; booCargarMAC flattens
 * them into "K_n" entries, from which the format engine builds each record. Steps share a booError
 * flag, and the caches of object definitions last for one data file.
 */
#include "Presentacion/ClsPresentacion.h"

#include "Comun/B_Utilidades_Comun.h"
#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "Comun/Formularios/frmProgreso.h"
#include "Comun/VUV_FINI.h"
#include "Comun/VUV_FOR.h"
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsRegError.h"
#include "DKLIB_GIMP/clsGestorMarImpQJ.h"
#include "DKLIB_VAL7/clsFicheroTemporal.h"
#include "Comun/VUV_FIC.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsGestorValidar349.h"
#include "Datos/clsOperacion.h"
#include "Datos/clsPresentador.h"
#include "Datos/clsRectificacion349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "Presentacion/ValoresObjeto.h"
#include "Listas/clsGestorMarcas.h"
#include "Presentacion/PresentationManagerFactory.h"
#include "dao/Database.h"
#include "forms/Application.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace DEKOR_2012_Presentacion {

using namespace ValoresObjeto;

namespace {

// Gives the object stored under a key as a reference, raising error 13 when the entry is no
// collection. The reference points into the object that p_col holds, so it must not be used after
// that entry is removed or the parent is gone.
vb::Collection& Instancia(const vb::Collection& p_col, const QString& p_strClave)
{
    const vb::CollectionPtr c = p_col.ItemCollection(p_strClave);
    if (!c)
        throw vb::RuntimeError(13, QStringLiteral("No coinciden los tipos"));
    return *c;
}

// Builds the record of the format and appends it. A record the engine could not build (it answers
// an empty text after its own box) fails and leaves no line.
bool booAgregarRegistro(const QString& p_strFormato, const vb::Collection& p_colMAC, vb::Collection& p_colRegistros)
{
    const QString registro = VarGlobal::Instance().objProcesadorFicheros->strGenerarRegistro(p_strFormato, p_colMAC);
    if (registro.isEmpty())
        return false;
    p_colRegistros.Add(registro);
    return true;
}

// The key under which a field's value waits for the format engine: counter 27 gives "K_27". There
// is no zero padding, so counter 5 gives "K_5" and not "K_05".
QString Clave(int32_t p_lngContador)
{
    return QStringLiteral("K_") + QString::number(p_lngContador);
}

// Positions 121-122 of record "1" hold two marks: the complementary one first, the substitutive one
// second. The declaration keeps one letter, "S" or "C", under the field's counter; the engine writes
// a text field from its left, so the two marks are put in place once the record is built.
QString MarcasDeclaracion(const vb::Collection& p_colMAC)
{
    // The entry may be absent or blank; both end in two blanks, as does a letter other than "S" or
    // "C". The answer is two characters long in each case, which booAgregarRegistroDeclaracion
    // relies on when it overwrites two positions.
    const QString clave = Clave(27);
    const QString marca = p_colMAC.Contains(clave) ? p_colMAC.ItemText(clave).trimmed().toUpper() : QString();
    if (marca == QLatin1String("S"))
        return QStringLiteral(" S");
    if (marca == QLatin1String("C"))
        return QStringLiteral("C ");
    return QStringLiteral("  ");
}

// Record "1" does not go through booAgregarRegistro because its two marks are patched into the
// finished text before the line is added. On failure nothing is appended, so the caller finds
// either a whole record or none.
bool booAgregarRegistroDeclaracion(const vb::Collection& p_colMAC, vb::Collection& p_colRegistros)
{
    // Counted from zero: index 120 is position 121 of the record, and index 121 is position 122.
    constexpr int kPosicionMarcas = 120;
    QString registro = VarGlobal::Instance().objProcesadorFicheros->strGenerarRegistro(QStringLiteral("1"), p_colMAC);
    // This also catches the empty text of a record the engine could not build. At least 122
    // characters are needed for both marks to fall inside the record.
    if (registro.size() < kPosicionMarcas + 2)
        return false;
    // Two characters replace two, so the fields after the marks keep their positions.
    registro.replace(kPosicionMarcas, 2, MarcasDeclaracion(p_colMAC));
    p_colRegistros.Add(registro);
    return true;
}

const QString kRectificacion = QStringLiteral("RECTIFICACION");
const QString kR2 = QStringLiteral("DATOS_ADICIONALES_R2");

// The month of a "dd/mm/yyyy" date by its name in the language: the entry of the list "MESES" at the
// month's position.
QString NombreMes(const QString& p_strFecha, const QString& p_strIdioma)
{
    // The date is cut by position, so it must have two-digit day and month: "05/03/2012" gives
    // "03", hence 3 and the third entry of the list. "5/3/2012" would be cut in the wrong place.
    const int mes = p_strFecha.mid(3, 2).toInt();
    const vb::CollectionPtr meses = VarGlobal::Instance().colListas->ItemCollection(QStringLiteral("MESES"));
    const vb::CollectionPtr entrada = meses->ItemCollection(mes);
    if (!entrada)
        throw vb::RuntimeError(13, QStringLiteral("No coinciden los tipos"));
    // Only "C" takes the DES_CAS text; every other language code gets DES_EUS.
    return entrada->ItemText(p_strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS"));
}

} // namespace

// ---- The data file ---------------------------------------------------------------------------------

bool ClsPresentacion::booCrearFichero(vb::Collection& p_colPresentacion, const QString& p_strLocalidad,
                                      const QString& p_strFecha, const QString& p_strFichero,
                                      const QString& p_strIdioma, const QString& p_strTipo,
                                      DKLIB_GERR::clsListaErrores& p_objListaErrores, int32_t p_lngTotalDeclarantes,
                                      int32_t p_lngTotalRelaciones)
{
    // The lines are gathered in colRegistros and written in one go at the end. Their order is the
    // order of the file: "0" and "6" when there is a presenter, then for each declaration its "1",
    // its "8", its "2" lines and its "9" lines.
    const QString titulo = QStringLiteral("Crear Fichero");
    bool booError = false;
    // The object definitions are asked afresh for each file.
    OlvidarDefiniciones();
    vb::Collection colRegistros;
    const QString r0 = QStringLiteral("DATOS_ADICIONALES_R0");
    const QString r6 = QStringLiteral("DATOS_ADICIONALES_R6");
    const QString presentador = QStringLiteral("PRESENTADOR");

    // Four entries mean a job with a presenter: DATOS_PRESENTADOR, DECLARACIONES and the R0 and R6
    // objects. booObtenerDatosPresentacion adds the presenter only for more than one selected row,
    // so a single declaration arrives with three entries and gets no "0" or "6". Adding another
    // entry to this collection would break the test.
    if (p_colPresentacion.Count() == 4) {
        vb::CollectionPtr colPresentador, colDeclaraciones;
        int32_t lngEjercicio = 0;
        vb::Collection colMAC;
        Paso(titulo, booError, [&] {
            colPresentador = p_colPresentacion.ItemCollection(QStringLiteral("DATOS_PRESENTADOR"));
            colDeclaraciones = p_colPresentacion.ItemCollection(QStringLiteral("DECLARACIONES"));
            const vb::CollectionPtr primera = colDeclaraciones->ItemCollection(1);
            // The declaration is taken by position, not by key: it has to be the third object
            // loaded, after the declarant and the representative. Its year and period stand for
            // the whole file in record "0".
            const vb::CollectionPtr declaracion = primera->ItemCollection(3);
            lngEjercicio = Entero(QStringLiteral("DECLARACION"), QStringLiteral("EJERCICIO"), *declaracion);
            const QString strPeriodo = Texto(QStringLiteral("DECLARACION"), QStringLiteral("COD_PERIODO"), *declaracion);
            vb::Collection& objR0 = Instancia(p_colPresentacion, r0);
            Asignar(r0, QStringLiteral("EJERCICIO"), qint32(lngEjercicio), objR0);
            Asignar(r0, QStringLiteral("PERIODO"), strPeriodo, objR0);
            Asignar(r0, QStringLiteral("TOT_DECLARANTES"), qint32(p_lngTotalDeclarantes), objR0);
            Asignar(r0, QStringLiteral("TOT_RELACIONES"), qint32(p_lngTotalRelaciones), objR0);
        });
        Paso(titulo, booError, [&] {
            // booCargarMAC answers False when its load fails instead of raising, so the step would
            // not notice by itself and the flag is set here.
            if (!booCargarMAC(Instancia(*colPresentador, presentador), presentador, colMAC))
                booError = true;
            if (!booCargarMAC(Instancia(p_colPresentacion, r0), r0, colMAC))
                booError = true;
        });
        if (!booError && !booAgregarRegistro(QStringLiteral("0"), colMAC, colRegistros))
            booError = true;

        // The next record loads the same objects again under the same keys, and a collection
        // refuses a key it already holds, so the entries of record "0" must go first.
        colMAC.Clear();
        Paso(titulo, booError, [&] {
            vb::Collection& objPresentador = Instancia(*colPresentador, presentador);
            vb::Collection& objRepresentante = Instancia(*colPresentador, QStringLiteral("REPRESENTANTE"));
            vb::Collection& objR6 = Instancia(p_colPresentacion, r6);
            Asignar(r6, QStringLiteral("NIF"), Texto(presentador, QStringLiteral("NIF"), objPresentador), objR6);
            Asignar(r6, QStringLiteral("EJERCICIO"), qint32(lngEjercicio), objR6);
            // Each of the representative's properties goes into R6 under its own name with "_REP"
            // added, so "VIA" is stored as "VIA_REP". A property listed here must therefore exist
            // in both object definitions.
            for (const char* p : {"NIF", "NOM", "SIG", "VIA", "NUM", "LET", "ESC", "PISO", "MAN", "CPO", "TEL", "PRO",
                                  "MUN", "CARGO"}) {
                const QString propiedad = QString::fromLatin1(p);
                Asignar(r6, propiedad + QStringLiteral("_REP"),
                        Texto(QStringLiteral("REPRESENTANTE"), propiedad, objRepresentante), objR6);
            }
        });
        Paso(titulo, booError, [&] {
            if (!booCargarMAC(Instancia(*colPresentador, presentador), presentador, colMAC))
                booError = true;
            if (!booCargarMAC(Instancia(p_colPresentacion, r0), r0, colMAC))
                booError = true;
            if (!booCargarMAC(Instancia(p_colPresentacion, r6), r6, colMAC))
                booError = true;
        });
        if (!booError && !booAgregarRegistro(QStringLiteral("6"), colMAC, colRegistros))
            booError = true;
    }

    // Each declaration in a step of its own: one that fails shows its box and the next follows.
    vb::CollectionPtr colDeclaraciones;
    // Fetched again because the pointer above lives only inside the presenter's block. If the
    // entry cannot be read the pointer stays null and the loop below does not start.
    Paso(titulo, booError,
         [&] { colDeclaraciones = p_colPresentacion.ItemCollection(QStringLiteral("DECLARACIONES")); });
    for (int i = 1; colDeclaraciones && i <= colDeclaraciones->Count(); ++i)
        Paso(titulo, booError, [&] {
            vb::Collection& colDeclaracion = *colDeclaraciones->ItemCollection(i);
            const QString strNif =
                Texto(QStringLiteral("DECLARANTE"), QStringLiteral("NIF"), Instancia(colDeclaracion, "DECLARANTE"));
            // The declarant's VAT number is passed as the reference, which ends up in the
            // REFERENCIA field of a printed record "8".
            if (!booCrearRegistroDeclaracion(colDeclaracion, colRegistros, p_strLocalidad, p_strFecha, p_strIdioma,
                                             strNif, p_strTipo, p_objListaErrores))
                booError = true;
        });

    // The file is generated from whatever lines were gathered, even when a record failed. The
    // False answer then keeps booRealizarPresentacion from writing the parameter file and calling
    // the print module.
    Paso(titulo, booError, [&] {
        if (!VarGlobal::Instance().objProcesadorFicheros->booGenerarFichero(p_strFichero, colRegistros))
            booError = true;
    });
    return !booError;
}

// Adds the object that carries the run's language into record "1". It has to be called once per
// declaration, since a second object under the same key would be refused, and before
// booCrearRegistroDeclaracion, which reads it.
bool ClsPresentacion::booRecuperarDatosAdicionalesR1(vb::Collection& p_colDeclaracion)
{
    const QString r1 = QStringLiteral("DATOS_ADICIONALES_R1");
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("(Modelo349) Recuperar datos adicionales R1")),
                    [&] {
                        auto obj = vb::Collection::New();
                        Gestor().booCrearObjeto(r1, *obj);
                        // The object goes into the declaration first and is filled afterwards; the
                        // collection holds a pointer to the same object, so the value assigned
                        // next is seen through it.
                        p_colDeclaracion.Add(vb::ToVariant(obj), r1);
                        Asignar(r1, QStringLiteral("IDIOMA"), strIdioma, *obj);
                    });
}

// Adds the object for record "8" with the keys and name of the declarant. DECLARANTE and
// DECLARACION must already be in the collection. The signature and reference fields are left as
// created here and are filled by booCrearRegistroDeclaracion when the job is printed.
bool ClsPresentacion::booRecuperarDatosAdicionalesR8(vb::Collection& p_colDeclaracion)
{
    const QString r8 = QStringLiteral("DATOS_ADICIONALES_R8");
    return vb::Trap(
        vb::Componente(), vb::ErrorHandler(QStringLiteral("(Modelo349) Recuperar datos adicionales R8")), [&] {
            auto obj = vb::Collection::New();
            Gestor().booCrearObjeto(r8, *obj);
            p_colDeclaracion.Add(vb::ToVariant(obj), r8);
            const vb::Collection& declarante = Instancia(p_colDeclaracion, QStringLiteral("DECLARANTE"));
            const vb::Collection& declaracion = Instancia(p_colDeclaracion, QStringLiteral("DECLARACION"));
            Asignar(r8, QStringLiteral("NIF_DECLARANTE"), Texto("DECLARANTE", "NIF", declarante), *obj);
            Asignar(r8, QStringLiteral("EJERCICIO"), qint32(Entero("DECLARACION", "EJERCICIO", declaracion)), *obj);
            Asignar(r8, QStringLiteral("COD_PERIODO"), Texto("DECLARACION", "COD_PERIODO", declaracion), *obj);
            Asignar(r8, QStringLiteral("NOMBRE"), Texto("DECLARANTE", "NOM", declarante), *obj);
        });
}

// The three caches and the manager they were read from are forgotten together; with a null manager
// the next GestorDefiniciones call takes the current one.
void ClsPresentacion::OlvidarDefiniciones()
{
    m_ClavesCentimos.clear();
    m_Plantillas.clear();
    m_CamposFIC.clear();
    m_GestorCentimos = nullptr;
}

// Gives the object manager after making sure that the caches belong to it. If Gestor() now answers
// another instance, what was read from the earlier one is dropped, so a definition cannot outlive
// the manager it came from.
DKDOC_GOBJ::clsgestorObjetos& ClsPresentacion::GestorDefiniciones()
{
    DKDOC_GOBJ::clsgestorObjetos& gestor = Gestor();
    if (m_GestorCentimos != &gestor) {
        // The order matters: OlvidarDefiniciones sets the remembered manager to null, so the new
        // one has to be stored after it.
        OlvidarDefiniciones();
        m_GestorCentimos = &gestor;
    }
    return gestor;
}

// Gives the cached field list of an object, or null when the manager has none for it, in which
// case booCargarMAC takes the general route. The "none" answer is cached as well, so it is asked
// once per file. The pointer leads into the cache and must not be kept past a change to it.
const DKDOC_GOBJ::clsgestorObjetos::CamposFIC* ClsPresentacion::CamposFIC(const QString& p_strObjeto)
{
    // Asked before the search because this call may empty the cache, which would leave an iterator
    // found earlier invalid.
    DKDOC_GOBJ::clsgestorObjetos& gestor = GestorDefiniciones();
    auto hallados = m_CamposFIC.find(p_strObjeto);
    if (hallados == m_CamposFIC.end())
        hallados = m_CamposFIC.insert(p_strObjeto, gestor.CamposMAC_FIC(p_strObjeto));
    return hallados->has_value() ? &**hallados : nullptr;
}

// Fills p_Instancia with a new object of the given kind, from a cached template when the manager
// offers one and through booCrearObjeto otherwise. It is meant for objects needed once per record,
// such as the R2 of each operation, where asking for the definition each time would be repeated
// work.
void ClsPresentacion::NuevaInstancia(const QString& p_strObjeto, vb::Collection& p_Instancia)
{
    DKDOC_GOBJ::clsgestorObjetos& gestor = GestorDefiniciones();
    auto hallada = m_Plantillas.constFind(p_strObjeto);
    if (hallada == m_Plantillas.constEnd())
        hallada = m_Plantillas.insert(p_strObjeto, gestor.PlantillaObjeto(p_strObjeto));
    if (*hallada)
        p_Instancia = **hallada;
    else
        gestor.booCrearObjeto(p_strObjeto, p_Instancia);
}

// Gives the "K_n" keys of the properties tagged "CENT", whose values booCargarMAC rewrites as
// cents. A property with that tag and counter 12 contributes "K_12". The reference leads into the
// cache, so it holds only until the definitions are forgotten or the cache changes.
const QStringList& ClsPresentacion::ClavesCentimos(const QString& p_strObjeto)
{
    DKDOC_GOBJ::clsgestorObjetos& gestor = GestorDefiniciones();
    const auto hallada = m_ClavesCentimos.constFind(p_strObjeto);
    if (hallada != m_ClavesCentimos.constEnd())
        return *hallada;
    QStringList claves;
    vb::Collection propiedades;
    gestor.ObtenerListaPropiedades(p_strObjeto, propiedades);
    for (int i = 1; i <= propiedades.Count(); ++i) {
        const QString propiedad = propiedades.ItemText(i);
        if (gestor.strTag(p_strObjeto, propiedad) == QLatin1String("CENT"))
            claves << Clave(gestor.lngContador(p_strObjeto, propiedad));
    }
    // An empty list is stored too, so an object without such amounts is examined only once.
    return *m_ClavesCentimos.insert(p_strObjeto, claves);
}

// Adds the values of one object to p_colMAC under their "K_n" keys. Callers load several objects
// into the same collection to make up one record, so those objects must not share counters, and
// the collection must be cleared before the next record. A raised failure is shown and gives
// False; entries already added then stay.
bool ClsPresentacion::booCargarMAC(vb::Collection& p_objValores, const QString& p_strObjeto, vb::Collection& p_colMAC)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("Cargar MAC")), false, [&] {
        const DKDOC_GOBJ::clsgestorObjetos::CamposFIC* campos = CamposFIC(p_strObjeto);
        // With a cached field list the values are taken straight from it; without one the manager
        // works the fields out itself.
        if (!(campos ? Gestor().booObtenerMAC_FIC(*campos, p_objValores, p_strObjeto, p_colMAC)
                     : Gestor().booObtenerMAC_FIC(p_objValores, p_strObjeto, p_colMAC, false)))
            return false;
        for (const QString& clave : ClavesCentimos(p_strObjeto)) {
            // Each tagged key must be present after the load, because the value is read without
            // asking whether it exists.
            const QString valor = p_colMAC.ItemText(clave);
            // A key still held would be refused by Add, so the old value is removed before the new
            // one takes its place.
            p_colMAC.Remove(clave);
            p_colMAC.Add(strPasarACentieuros(valor), clave);
        }
        return true;
    });
}

// Turns an amount into cents by dropping its decimal point, without any arithmetic: "1234.56"
// becomes "123456". The result is in cents only when the text has exactly two decimals; "1234.5"
// would become "12345".
QString ClsPresentacion::strPasarACentieuros(const QString& p_strValor)
{
    QString s = p_strValor;
    s.remove(QLatin1Char('.'));
    return s;
}

// Builds the lines of one declaration in a fixed order: "1", "8", the operations, the
// rectifications. Once one kind has failed the later kinds are not built, but the lines already
// appended remain in p_colRegistros. Within the operations or the rectifications, one that answers
// False does not stop the others.
bool ClsPresentacion::booCrearRegistroDeclaracion(vb::Collection& p_colDeclaracion, vb::Collection& p_colRegistros,
                                                  const QString& p_strLocalidad, const QString& p_strFecha,
                                                  const QString& p_strIdioma, const QString& p_strReferencia,
                                                  const QString& p_strTipo,
                                                  DKLIB_GERR::clsListaErrores& p_objListaErrores)
{
    Q_UNUSED(p_objListaErrores);
    const QString titulo = QStringLiteral("Crear registro declaración");
    const QString declarante = QStringLiteral("DECLARANTE"), declaracion = QStringLiteral("DECLARACION");
    const QString r1 = QStringLiteral("DATOS_ADICIONALES_R1"), r8 = QStringLiteral("DATOS_ADICIONALES_R8");
    bool booError = false;

    // "1": the declarant and the declaration.
    vb::Collection colMAC;
    Paso(titulo, booError, [&] {
        // All three objects are tried even after one has failed, so each failure gets its own
        // message. Their values end up side by side in colMAC.
        for (const QString& o : {declarante, declaracion, r1})
            if (!booCargarMAC(Instancia(p_colDeclaracion, o), o, colMAC))
                booError = true;
    });
    // Record "1" has its own routine because of the two declaration marks.
    if (!booError && !booAgregarRegistroDeclaracion(colMAC, p_colRegistros))
        booError = true;

    // "8": with the representative and, for a printed presentation, the signature and reference.
    if (!booError) {
        // Record "8" loads the declarant and the declaration a second time, so the keys left by
        // record "1" have to be removed.
        colMAC.Clear();
        if (p_strTipo == QLatin1String("P"))
            Paso(titulo, booError, [&] {
                vb::Collection& objR8 = Instancia(p_colDeclaracion, r8);
                // The date is cut by position after trimming: "05/03/2012" gives day "05", the
                // name of the third month and year "2012".
                const QString fecha = p_strFecha.trimmed();
                Asignar(r8, QStringLiteral("FIRMA_LOCALIDAD"), p_strLocalidad, objR8);
                Asignar(r8, QStringLiteral("FIRMA_FECHA_DIA"), fecha.mid(0, 2), objR8);
                Asignar(r8, QStringLiteral("FIRMA_FECHA_MES"), NombreMes(fecha, p_strIdioma), objR8);
                Asignar(r8, QStringLiteral("FIRMA_FECHA_ANO"), fecha.mid(6, 4), objR8);
                Asignar(r8, QStringLiteral("REFERENCIA"), p_strReferencia, objR8);
            });
        Paso(titulo, booError, [&] {
            // The same four objects are loaded for both kinds of job; in an Internet job the
            // signature fields of R8 simply keep the values they were created with.
            for (const QString& o : {declarante, QStringLiteral("REPRESENTANTE"), declaracion, r8})
                if (!booCargarMAC(Instancia(p_colDeclaracion, o), o, colMAC))
                    booError = true;
        });
        if (!booError && !booAgregarRegistro(QStringLiteral("8"), colMAC, p_colRegistros))
            booError = true;
    }

    // Both values are filled in the operations step and used again for the rectifications. The
    // latter run only if the former did not fail, so they never see the initial blanks.
    QString strNif;
    int32_t lngEjercicio = 0;
    if (!booError)
        Paso(titulo, booError, [&] {
            strNif = Texto(declarante, QStringLiteral("NIF"), Instancia(p_colDeclaracion, declarante));
            lngEjercicio = Entero(declaracion, QStringLiteral("EJERCICIO"), Instancia(p_colDeclaracion, declaracion));
            const vb::CollectionPtr operaciones = p_colDeclaracion.ItemCollection(QStringLiteral("OPERACIONES"));
            // A declaration without operations has an empty list here, not a missing one, and
            // passes through without adding a line.
            for (int i = 1; i <= operaciones->Count(); ++i)
                if (!booCrearRegistroOperacion(*operaciones->ItemCollection(i), p_colRegistros, strNif, lngEjercicio))
                    booError = true;
        });
    // Skipped after a failed operation, since strNif and lngEjercicio may not have been read and
    // the file will not be used anyway.
    if (!booError)
        Paso(titulo, booError, [&] {
            const vb::CollectionPtr rectificaciones =
                p_colDeclaracion.ItemCollection(QStringLiteral("RECTIFICACIONES"));
            for (int i = 1; i <= rectificaciones->Count(); ++i)
                if (!booCrearRegistroRectificacion(*rectificaciones->ItemCollection(i), p_colRegistros, strNif,
                                                   lngEjercicio))
                    booError = true;
        });
    return !booError;
}

// Builds one record "2" from the operation and a fresh R2 object that carries the declarant's VAT
// number and year. The line is appended only when both objects were loaded without failure;
// otherwise the answer is False and p_colRegistros is unchanged.
bool ClsPresentacion::booCrearRegistroOperacion(vb::Collection& p_objOperacion, vb::Collection& p_colRegistros,
                                                const QString& p_strNif, int32_t& p_lngEjercicio)
{
    const QString titulo = QStringLiteral("Crear registro declaración");
    bool booError = false;
    vb::Collection objR2, colMAC;
    // Room for the values of both objects at once: the record is built for every operation.
    colMAC.Reserve(32);
    Paso(titulo, booError, [&] {
        // The template is reused for each operation, so the definition of R2 is not asked again
        // for every line of a long declaration.
        NuevaInstancia(kR2, objR2);
        Asignar(kR2, QStringLiteral("NIF_DECL"), p_strNif, objR2);
        Asignar(kR2, QStringLiteral("EJER_DECL"), qint32(p_lngEjercicio), objR2);
    });
    // Both loads are tried whatever happened before; a failure only keeps the line from being
    // added.
    if (!booCargarMAC(p_objOperacion, QStringLiteral("OPERACION"), colMAC))
        booError = true;
    if (!booCargarMAC(objR2, kR2, colMAC))
        booError = true;
    if (!booError && !booAgregarRegistro(QStringLiteral("2"), colMAC, p_colRegistros))
        booError = true;
    return !booError;
}

// A rectification gives one record "9" when the counterparty is unchanged and two when it is not.
// Take a declared base of 150 and a rectified base of 100. Unchanged, one line carries both.
// Changed, the first line has the declared counterparty with 150 and 0, and the second has the
// rectified counterparty in the declared fields with 0 and 100. The object's bases are set to 0
// for a moment to achieve this and then put back.
bool ClsPresentacion::booCrearRegistroRectificacion(vb::Collection& p_objRectificacion, vb::Collection& p_colRegistros,
                                                    const QString& p_strNif, int32_t& p_lngEjercicio)
{
    const QString titulo = QStringLiteral("Crear registro rectificación");
    bool booError = false;
    vb::Collection objR2;
    Paso(titulo, booError, [&] {
        NuevaInstancia(kR2, objR2);
        Asignar(kR2, QStringLiteral("NIF_DECL"), p_strNif, objR2);
        Asignar(kR2, QStringLiteral("EJER_DECL"), qint32(p_lngEjercicio), objR2);
    });
    // Starts as equal and is cleared by the first difference. If the comparison itself fails,
    // booError is already set and no line is added, so the value left here does no harm.
    bool booIguales = true;
    Paso(titulo, booError, [&] {
        // Each name stands for a pair: "NIF_COM" compares NIF_COM_R with NIF_COM_D. A change in
        // any of the four, the name included, is enough to split the record in two.
        for (const char* p : {"NIF_COM", "NOM", "CLAVE", "COD_PAIS"}) {
            const QString d = QString::fromLatin1(p) + QStringLiteral("_D");
            const QString r = QString::fromLatin1(p) + QStringLiteral("_R");
            if (Texto(kRectificacion, r, p_objRectificacion) != Texto(kRectificacion, d, p_objRectificacion))
                booIguales = false;
        }
    });
    vb::Collection propiedades;
    Gestor().ObtenerListaPropiedades(kRectificacion, propiedades);
    // Walks the properties of the rectification and calls the action for those whose tag begins
    // with the given text, passing the tag and the "K_n" key of the property.
    const auto conTag = [&](const QString& p_strInicio, auto&& p_accion) {
        for (int i = 1; i <= propiedades.Count(); ++i) {
            const QString propiedad = propiedades.ItemText(i);
            const QString tag = Gestor().strTag(kRectificacion, propiedad);
            if (tag.startsWith(p_strInicio))
                p_accion(tag, Clave(Gestor().lngContador(kRectificacion, propiedad)));
        }
    };

    // First "9": the declared counterparty; when the counterparty changed, a rectified base of 0.
    vb::Collection colMAC;
    // Keeps the base that is being replaced by 0. The same variable serves both records, so each
    // use must be put back before the next begins.
    vb::Currency curBase;
    Paso(titulo, booError, [&] {
        if (!booIguales) {
            curBase = Importe(kRectificacion, QStringLiteral("BASE_IMP_R"), p_objRectificacion);
            // The zero is written into the rectification itself because booCargarMAC reads from
            // it. The object belongs to the loaded presentation, so the real base has to return
            // right after the load.
            Asignar(kRectificacion, QStringLiteral("BASE_IMP_R"), QVariant::fromValue(vb::Currency()),
                    p_objRectificacion);
        }
    });
    if (!booCargarMAC(p_objRectificacion, kRectificacion, colMAC))
        booError = true;
    // Runs even when the load above failed, so the rectification gets its base back in that case
    // too.
    if (!booIguales)
        Paso(titulo, booError, [&] {
            Asignar(kRectificacion, QStringLiteral("BASE_IMP_R"), QVariant::fromValue(curBase), p_objRectificacion);
            // The fields tagged "RR_" hold the rectified counterparty. They are left out of the
            // first line, since that counterparty is to appear in the second one.
            conTag(QStringLiteral("RR_"), [&](const QString&, const QString& clave) { colMAC.Remove(clave); });
        });
    // R2 is added after the removals, so the walk over the tags touches only the rectification's
    // own keys.
    if (!booCargarMAC(objR2, kR2, colMAC))
        booError = true;
    if (!booError && !booAgregarRegistro(QStringLiteral("9"), colMAC, p_colRegistros))
        booError = true;

    // Second "9": the rectified counterparty in the declared fields, a declared base of 0.
    if (!booIguales) {
        // The same rectification is loaded again under the same keys, now with the other base at
        // 0.
        colMAC.Clear();
        Paso(titulo, booError, [&] {
            curBase = Importe(kRectificacion, QStringLiteral("BASE_IMP_D"), p_objRectificacion);
            Asignar(kRectificacion, QStringLiteral("BASE_IMP_D"), QVariant::fromValue(vb::Currency()),
                    p_objRectificacion);
        });
        if (!booCargarMAC(p_objRectificacion, kRectificacion, colMAC))
            booError = true;
        Paso(titulo, booError, [&] {
            // The declared base goes back before the keys are moved, because that work concerns
            // colMAC only and no longer reads the object.
            Asignar(kRectificacion, QStringLiteral("BASE_IMP_D"), QVariant::fromValue(curBase), p_objRectificacion);
        });
        Paso(titulo, booError, [&] {
            // Here both tags are handled in one walk, in the order of the property list. A moved
            // value needs its target key free, so the declared field that owned the key has to be
            // listed, and so removed, before the rectified one that takes it over.
            for (int i = 1; i <= propiedades.Count(); ++i) {
                const QString propiedad = propiedades.ItemText(i);
                const QString tag = Gestor().strTag(kRectificacion, propiedad);
                const QString clave = Clave(Gestor().lngContador(kRectificacion, propiedad));
                if (tag.startsWith(QLatin1String("RD_"))) {
                    colMAC.Remove(clave);
                } else if (tag.startsWith(QLatin1String("RR_"))) {
                    // The value is read before its entry is removed, then stored under the key
                    // named by the two characters after "RR_": a tag "RR_12" moves the value to
                    // "K_12", where the engine finds the declared field.
                    const QVariant valor = colMAC.Item(clave);
                    colMAC.Remove(clave);
                    colMAC.Add(valor, QStringLiteral("K_") + tag.mid(3, 2));
                }
            }
        });
        // R2 was cleared with the rest, so it is loaded again: both lines carry the declarant's
        // VAT number and year.
        if (!booCargarMAC(objR2, kR2, colMAC))
            booError = true;
        if (!booError && !booAgregarRegistro(QStringLiteral("9"), colMAC, p_colRegistros))
            booError = true;
    }
    return !booError;
}

// ---- The parameter file ----------------------------------------------------------------------------

void ClsPresentacion::WriteParameterFile(const QString& p_strFicheroParametros, const vb::Collection& p_colOpciones,
                                         const QString& p_strTipo, const QString& p_strFicheroDatos,
                                         const QString& p_strFicheroErrores)
{
    // Writes the settings the print module is started with, one key at a time, into the section
    // "Parametros". The print options come from p_colOpciones under the short names that
    // booRealizarPresentacion gives them, while the language comes from this object.
    const QString seccion = QStringLiteral("Parametros");
    // An option that was not supplied is written as an empty text instead of raising, so the key
    // is still present in the file.
    const auto opcion = [&](const char* p_strClave) {
        const QString clave = QString::fromLatin1(p_strClave);
        return p_colOpciones.Contains(clave) ? p_colOpciones.ItemText(clave) : QString();
    };
    const auto escribir = [&](const QString& p_strClave, const QString& p_strValor) {
        B_Utilidades_Comun::strEscribirINI(p_strFicheroParametros, seccion, p_strClave, p_strValor);
    };
    // An Internet job asks for no paper copies whatever the options say, and it is the only kind
    // that names an Internet file. A printed job writes that key empty.
    const bool booInternet = p_strTipo == QLatin1String("I");
    escribir(QStringLiteral("CopiasInteresado"), booInternet ? QStringLiteral("0") : opcion("INT"));
    escribir(QStringLiteral("COPIASADMINISTRACION"), booInternet ? QStringLiteral("0") : opcion("ADM"));
    escribir(QStringLiteral("IMPRESORA"), opcion("IMP"));
    escribir(QStringLiteral("IDIOMA"), strIdioma);
    escribir(QStringLiteral("FICHERODATOS"), p_strFicheroDatos);
    escribir(QStringLiteral("FICHEROERRORES"), p_strFicheroErrores);
    escribir(QStringLiteral("FICHEROINTERNET"), booInternet ? opcion("FIN") : QString());
    escribir(QStringLiteral("FormatoDatos"), QString());
    escribir(QStringLiteral("TZK"), QStringLiteral("S"));
    escribir(QStringLiteral("OrigenGrabación"), QStringLiteral("1"));
    escribir(QStringLiteral("PREVISUALIZAR"), opcion("PREV"));
    escribir(QStringLiteral("FicheroPDF"), opcion("FICPDF"));
    escribir(QStringLiteral("AbrirPDF"), opcion("ABRIRPDF"));
    VUV_FINI::GrabarMarcaOrigenPrograma(p_strFicheroParametros);
}

// ---- The outcome of a job ---------------------------------------------------------------------------

namespace {

// The errors file's non-blank lines, read one at a time through the formats of MI_FORMATO_LOG: calls
// p_Linea with each until it answers true. Raises when the file cannot be read; false when the formats
// do not load.
template <class Linea>
bool booRecorrerErrores(const QString& p_strFicErrores, Linea&& p_Linea)
{
    // The processor is local because it loads the log's own formats; the shared
    // objProcesadorFicheros keeps those used to build the records.
    DKLIB_VURU::clsProcesadorFicheros objProcesador;
    if (!objProcesador.booFormatos_Cargar(VarGlobal::Instance().objBDLectura->Dtb, QStringLiteral("MI_FORMATO_LOG")))
        return false;
    QFile f(p_strFicErrores);
    if (!f.open(QIODevice::ReadOnly))
        throw vb::RuntimeError(53, QStringLiteral("No se ha encontrado el archivo"));
    while (!f.atEnd()) {
        QByteArray bytes = f.readLine();
        // Only the line end is cut, whether "\n" or "\r\n". Blanks at the end of a line remain, as
        // they may belong to its last field.
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        // The bytes are decoded as Windows-1252 and not by the system's default, so accented
        // letters in the messages read the same on each machine.
        const QString linea = vb::CodePage::FromWindows1252(bytes);
        if (linea.trimmed().isEmpty())
            continue;
        // An early stop is a normal end: the function still answers true.
        if (p_Linea(objProcesador, linea))
            break;
    }
    // A read error can end the loop just as the end of the file does. Without this check a
    // half-read file would pass for a complete one, and a missing closing entry would be misread.
    if (f.error() != QFileDevice::NoError)
        throw vb::RuntimeError(57, QStringLiteral("Error de E/S en el dispositivo"));
    return true;
}

} // namespace

// Reads the errors file once and gathers whether there was a grave error, whether the job was
// completed or cancelled, and the reasons it gave. If the file cannot be read the failure is shown
// and the result keeps what was gathered so far. With nothing gathered no flag is set, which
// booRealizarPresentacion treats as a job that did not finish.
ClsPresentacion::ResultadoTrabajo ClsPresentacion::ResultadoErrores(const QString& p_strFicErrores)
{
    ResultadoTrabajo r;
    // Whether the last entry read is a reason, so that its continuation lines join it, and its last piece.
    bool booEnMotivo = false;
    QString strPiezaAnterior;
    vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral(" Hay Error Grave")), [&] {
        booRecorrerErrores(p_strFicErrores, [&](const DKLIB_VURU::clsProcesadorFicheros& p, const QString& linea) {
            const QString tipo = p.strFTO_ExtraerCampo(linea, QStringLiteral("TIPO_ERROR"), QString(), 0).trimmed();
            const QString codigo = p.strFTO_ExtraerCampo(linea, QStringLiteral("CODIGO"), QString(), 0).trimmed();
            QString descripcion = p.strFTO_ExtraerCampo(linea, QStringLiteral("DESCRIPCION_ERROR"), QString(), 0);
            // The width of the field as extracted, taken before the trailing blanks are cut. It is
            // needed below to tell whether the previous piece filled its field completely.
            const qsizetype campo = descripcion.size();
            while (descripcion.endsWith(QLatin1Char(' ')))
                descripcion.chop(1);
            // A description longer than its field goes on in lines of code "000" and kind "-----",
            // each beginning where the one before was cut: at its last blank, which the text field of
            // the record does not keep, unless the piece before is one word that fills its field.
            if (codigo == QLatin1String("000") && tipo == QLatin1String("-----")) {
                // A continuation of an entry that was not kept as a reason is dropped, so its text
                // cannot stick to an earlier reason.
                if (booEnMotivo) {
                    // With a field ten wide, "C:/DATOS12" fills it without a blank, so "34.PDF"
                    // joins directly and gives "C:/DATOS1234.PDF". "No se pudo" also has ten
                    // characters but contains blanks, so "escribir" is joined with a blank
                    // between: "No se pudo escribir".
                    const bool enPalabra = strPiezaAnterior.size() >= campo && !strPiezaAnterior.contains(u' ');
                    const QString pieza = enPalabra ? descripcion : descripcion.trimmed();
                    r.colMotivos.last() += (enPalabra || pieza.isEmpty() ? QString() : QStringLiteral(" ")) + pieza;
                    // The piece just joined becomes the one the next continuation is compared
                    // with, so a text spread over three or more lines is rebuilt step by step.
                    strPiezaAnterior = descripcion;
                }
                return false;
            }
            // An ordinary entry ends the previous reason. booEnMotivo is set again only if this
            // entry turns out to be a reason itself.
            strPiezaAnterior = descripcion;
            booEnMotivo = false;
            // Tested apart from the code: an entry can be grave whatever its code, and the flag
            // remains set for the rest of the file.
            if (tipo == QLatin1String("GRV"))
                r.booGrave = true;
            if (codigo == QLatin1String("098"))
                r.booCompletado = true;
            else if (codigo == QLatin1String("111"))
                r.booCancelado = true;
            else if (tipo == QLatin1String("MEN") && codigo != QLatin1String("094") &&
                     codigo != QLatin1String("099") && !descripcion.trimmed().isEmpty()) {
                // A reason is a "MEN" entry with some text whose code is none of 094, 098, 099 and
                // 111. Only then may the lines that follow extend it.
                r.colMotivos << descripcion.trimmed();
                booEnMotivo = true;
            }
            // False asks for the next line. The whole file is needed, since reasons and the
            // closing entry can stand anywhere in it.
            return false;
        });
    });
    return r;
}

// Tells only whether a grave entry exists and stops at the first one. An unreadable file is shown
// to the user and answered with False, so False alone does not prove that the job went well.
bool ClsPresentacion::booHayErrorGrave(const QString& p_strFicErrores)
{
    bool booGrave = false;
    vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral(" Hay Error Grave")), [&] {
        booRecorrerErrores(p_strFicErrores, [&](const DKLIB_VURU::clsProcesadorFicheros& p, const QString& linea) {
            booGrave = p.strFTO_ExtraerCampo(linea, QStringLiteral("TIPO_ERROR"), QString(), 0).trimmed() ==
                       QLatin1String("GRV");
            return booGrave;
        });
    });
    return booGrave;
}

namespace {

// True when a record of the errors file carries that code; false also for an unreadable file (which
// booHayErrorGrave has already reported).
bool booCodigoEnErrores(const QString& p_strFicErrores, const QString& p_strCodigo)
{
    // Stays false when the formats do not load, since no line is then examined.
    bool booEncontrado = false;
    // No box is shown for a failure here; the caller gets the same answer as for a code that is
    // absent.
    try {
        booRecorrerErrores(p_strFicErrores, [&](const DKLIB_VURU::clsProcesadorFicheros& p, const QString& linea) {
            booEncontrado = p.strFTO_ExtraerCampo(linea, QStringLiteral("CODIGO"), QString(), 0).trimmed() == p_strCodigo;
            return booEncontrado;
        });
    } catch (const std::exception&) {
        return false;
    }
    return booEncontrado;
}

} // namespace

// Looks for code "098", the one ResultadoErrores also takes as completion. Each call opens and
// reads the file again, which is why a caller needing several answers is better served by
// ResultadoErrores.
bool ClsPresentacion::JobCompleted(const QString& p_strFicErrores)
{
    return booCodigoEnErrores(p_strFicErrores, QStringLiteral("098"));
}

// Looks for code "111", the one ResultadoErrores takes as cancellation. Cancelled and completed
// are separate questions: False here does not mean that the job was completed.
bool ClsPresentacion::JobCancelled(const QString& p_strFicErrores)
{
    return booCodigoEnErrores(p_strFicErrores, QStringLiteral("111"));
}

// Stamps one declaration with the present date and time and the kind of job, "P" or "I", as its
// destination. With p_booPantallaSeleccion the collection is a row of the selection list; without
// it, it is a loaded declaration with its DECLARACION and DECLARANTE objects. A raised failure is
// shown and gives False.
bool ClsPresentacion::booActualizarTabla(const vb::Collection& p_colDeclaracion, const QString& p_strTipo,
                                         bool p_booPantallaSeleccion)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("Actualizar Tabla")), false, [&]() -> bool {
        QString strNif, strPeriodo;
        int32_t lngEjercicio = 0, lngSecuencia = 0;
        if (p_booPantallaSeleccion) {
            strNif = p_colDeclaracion.ItemText(QStringLiteral("NIF"));
            // Val takes the leading number of the text and gives 0 for one without digits, while
            // CLng below raises on a text that is no number.
            lngEjercicio = int32_t(vb::Val(p_colDeclaracion.ItemText(QStringLiteral("EJERCICIO"))));
            strPeriodo = p_colDeclaracion.ItemText(QStringLiteral("PER_COD"));
            lngSecuencia = vb::CLng(p_colDeclaracion.Item(QStringLiteral("SECUENCIA")));
        } else {
            const vb::Collection& declaracion = Instancia(p_colDeclaracion, QStringLiteral("DECLARACION"));
            lngEjercicio = Entero(QStringLiteral("DECLARACION"), QStringLiteral("EJERCICIO"), declaracion);
            strPeriodo = Texto(QStringLiteral("DECLARACION"), QStringLiteral("COD_PERIODO"), declaracion);
            lngSecuencia = Entero(QStringLiteral("DECLARACION"), QStringLiteral("SECUENCIA"), declaracion);
            strNif = Texto(QStringLiteral("DECLARANTE"), QStringLiteral("NIF"),
                           Instancia(p_colDeclaracion, QStringLiteral("DECLARANTE")));
        }
        // The clock is read once for both columns. Two readings around midnight could join the
        // date of one day with the hour of the next.
        const QDateTime ahora = vb::Now();
        // The values follow the order of the question marks: three to set, then the four keys. The
        // date is stored with its time at midnight, and the hour goes apart as a text such as
        // "09:05:07".
        return VarGlobal::Instance().objBDEscritura->booEjecutarSQL(
            QStringLiteral("UPDATE [DECLARACIONES] SET [FECHA] = ?, [HORA] = ?, [DESTINO] = ? WHERE [NIF] = ? AND "
                           "[EJERCICIO] = ? AND [PERIODO] = ? AND [SECUENCIA] = ?"),
            {QDateTime(ahora.date(), QTime(0, 0)), ahora.time().toString(QStringLiteral("hh:mm:ss")), p_strTipo,
             strNif, lngEjercicio, strPeriodo, lngSecuencia},
            false, false);
    });
}

// Writes the error mark into the stored row of an operation or a rectification of the declaration
// given by the last four arguments. The row is found by the values in p_colRegistro, so these must
// still be the ones that were stored.
bool ClsPresentacion::booActualizarMarcaError(const QString& p_strObjeto, const vb::Collection& p_colRegistro,
                                              const QString& p_strMarca, const QString& p_strNifDeclarante,
                                              int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                              int32_t p_lngSecuencia)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("Actualizar Marca Error")), [&] {
        QString sql;
        // The mark comes first because SET [MARCA] holds the first question mark of both
        // statements. The others have to be appended in the order of the text.
        QVariantList valores{p_strMarca};
        if (p_strObjeto == QLatin1String("OPERACION")) {
            sql = QStringLiteral("UPDATE [OPERACIONES] SET [MARCA] = ? WHERE [NIF_COM] = ? AND [COD_PAIS] = ? AND "
                                 "[CLAVE] = ?");
            valores << p_colRegistro.ItemText(QStringLiteral("NIF_COM"))
                    << p_colRegistro.ItemText(QStringLiteral("COD_PAIS"))
                    << p_colRegistro.ItemText(QStringLiteral("CLAVE"));
        } else if (p_strObjeto == QLatin1String("RECTIFICACION")) {
            // A rectification is also told apart by the year and period it corrects, taken from
            // EJERCICIO_D and COD_PERIODO_D. These are not the year and period of the declaration
            // that contains it, which are added below as [EJER_DECL] and [PERIODO_DECL].
            sql = QStringLiteral("UPDATE [RECTIFICACIONES] SET [MARCA] = ? WHERE [NIF_COM_D] = ? AND [COD_PAIS_D] = ? "
                                 "AND [CLAVE_D] = ? AND [EJERCICIO] = ? AND [PERIODO] = ?");
            valores << p_colRegistro.ItemText(QStringLiteral("NIF_COM_D"))
                    << p_colRegistro.ItemText(QStringLiteral("COD_PAIS_D"))
                    << p_colRegistro.ItemText(QStringLiteral("CLAVE_D"))
                    << int32_t(vb::Val(p_colRegistro.ItemText(QStringLiteral("EJERCICIO_D"))))
                    << p_colRegistro.ItemText(QStringLiteral("COD_PERIODO_D"));
        } else {
            // An object of another kind has no mark to write: no statement is run and the call
            // counts as successful.
            return;
        }
        // Both statements end with the same four conditions, so text and values are extended
        // together here: sequence, year, period and VAT number of the declaration.
        sql += QStringLiteral(" AND [SECUENCIA] = ? AND [EJER_DECL] = ? AND [PERIODO_DECL] = ? AND [NIF_DECL] = ?");
        valores << p_lngSecuencia << p_lngEjercicio << p_strPeriodo << p_strNifDeclarante;
        VarGlobal::Instance().objBDEscritura->booEjecutarSQL(sql, valores, false, false);
    });
}

// ---- The selection's checks ------------------------------------------------------------------------

namespace {

const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kDeclarante = QStringLiteral("DECLARANTE");

// Raises the "object not set" error while the shared validator is missing, so that the step making
// the call shows a message instead of using a null pointer.
DEKOR_2012_Datos::clsGestorValidar349& Validador()
{
    const auto& v = VarGlobal::Instance().objGestorValidar;
    if (!v)
        vb::Raise(vb::errObjectNotSet);
    return *v;
}

// Each validation asks for a list of its own, so the errors of one record are not mixed with those
// of the previous one.
std::shared_ptr<DKLIB_GERR::clsListaErrores> NuevaListaErrores()
{
    const auto& e = VarGlobal::Instance().objGestorErrores;
    if (!e)
        vb::Raise(vb::errObjectNotSet);
    return e->objCrearListaErrores();
}

// Gives the row at a position counted from 1 and raises when the entry is no collection. The
// pointer is returned, not a reference, so the row stays alive while the caller works with it.
vb::CollectionPtr Fila(const vb::Collection& p_colDatos, int p_intFila)
{
    const vb::CollectionPtr fila = p_colDatos.ItemCollection(p_intFila);
    if (!fila)
        vb::Raise(vb::errObjectRequired);
    return fila;
}

// A whole number of a row of the selection screen, as Val reads its text.
int32_t NumeroFila(const vb::Collection& p_colFila, const QString& p_strColumna)
{
    // "2012" gives 2012; a blank cell gives 0, which strSqlConsultaNumTotalReg takes as a missing
    // key.
    return int32_t(vb::Val(p_colFila.ItemText(p_strColumna)));
}

} // namespace

bool ClsPresentacion::booValidarSeleccion(vb::Collection& p_colDatos, QString& p_strTipo, vb::Collection& p_colErrores,
                                          bool p_booPantalla)
{
    // Checks what is to be presented and adds one text to p_colErrores for each rule broken.
    // Beware of the flag: here p_booPantalla means that p_colDatos is one loaded declaration, and
    // False means rows of the selection list. In booActualizarTabla True means a row, the other
    // way round.
    const QString titulo = QStringLiteral("Validar Seleccion");
    bool booError = false;
    // Adding a message and failing the check go together, so that no rule can be reported and
    // still let the selection through. p_strResto is for details such as the repeated key.
    const auto agregar = [&](const char* p_strGrupo, int32_t p_lngNumero, const QString& p_strResto = QString()) {
        p_colErrores.Add(DEKOR_MAIN::strTextoMensaje(QString::fromLatin1(p_strGrupo), p_lngNumero, strIdioma) +
                         p_strResto);
        booError = true;
    };
    const bool booInternet = p_strTipo == QLatin1String("I");
    // The validator knows the rule and answers with the number of the message; it is looked up in
    // the group "CLS".
    const auto reglaEjercicioPeriodo = [&](int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                           const QString& p_strCambio) {
        int16_t intMensaje = 0;
        if (!Validador().booValidarEjercPeriodoTipoImpresion(p_lngEjercicio, p_strPeriodo, p_strCambio, p_strTipo,
                                                             intMensaje))
            agregar("CLS", intMensaje);
    };

    if (!p_booPantalla) {
        if (booInternet || p_strTipo == QLatin1String("P")) {
            Paso(titulo, booError, [&] {
                const auto objGestor = NewPresentationManager();
                // A job takes a single year and a single period, so both columns must hold the
                // same value in all rows. Each is checked by itself under the same message, which
                // therefore appears twice when both differ.
                if (!objGestor->booComprobarCampoComun(QStringLiteral("EJERCICIO"), p_colDatos))
                    agregar("VAL", 9);
                if (!objGestor->booComprobarCampoComun(QStringLiteral("PER_COD"), p_colDatos))
                    agregar("VAL", 9);
            });
            Paso(titulo, booError, [&] {
                QString strDuplicada;
                // strDuplicada comes back filled only when a row is repeated or cannot be read,
                // and is shown in brackets on a line of its own.
                if (!booComprobarDuplicados(p_colDatos, strDuplicada))
                    agregar("VAL", 13, QStringLiteral("\r\n(") + strDuplicada + QLatin1Char(')'));
            });
        }
        // Every row is checked even after an earlier one failed, so the user sees all the messages
        // at once. The two checks of a row are separate steps: a failure in the first does not
        // skip the second.
        for (int i = 1; i <= p_colDatos.Count(); ++i) {
            Paso(titulo, booError, [&] {
                const vb::CollectionPtr fila = Fila(p_colDatos, i);
                reglaEjercicioPeriodo(NumeroFila(*fila, QStringLiteral("EJERCICIO")),
                                      fila->ItemText(QStringLiteral("PER_COD")),
                                      fila->ItemText(QStringLiteral("CAMBIO_PERIODO")));
            });
            Paso(titulo, booError, [&] {
                const vb::CollectionPtr fila = Fila(p_colDatos, i);
                const double operaciones = vb::Val(fila->ItemText(QStringLiteral("NUM_OPER")));
                const double rectificaciones = vb::Val(fila->ItemText(QStringLiteral("NUM_RECT")));
                // A declaration with neither operations nor rectifications has nothing to present;
                // one of the two is enough.
                if (operaciones == 0 && rectificaciones == 0)
                    agregar("CLS", 29);
            });
        }
        // With no rows the loop above checks nothing, so an empty selection has to be refused
        // here.
        if (p_colDatos.Count() == 0)
            agregar("VAL", 10);
        // The size limits apply to Internet jobs only. They are left for last and skipped after
        // any other error, as counting the records costs one query per declaration.
        if (!booError && booInternet) {
            const int intFilas = p_colDatos.Count();
            if (intFilas > 100)
                agregar("VAL", 11);
            Paso(titulo, booError, [&] {
                // Several declarations carry the presenter's record besides their own.
                const int64_t registros = int64_t(lngNumTotalReg(p_colDatos, false)) + (intFilas > 1 ? 1 : 0);
                if (registros > 50000)
                    agregar("VAL", intFilas > 1 ? 16 : 17);
            });
        }
    } else {
        // These are read in one step and used in the ones that follow, so they have to live
        // outside it.
        int32_t lngEjercicio = 0, lngOper = 0, lngRect = 0;
        QString strPeriodo, strCambio;
        Paso(titulo, booError, [&] {
            const vb::Collection& declaracion = Instancia(p_colDatos, kDeclaracion);
            lngEjercicio = Entero(kDeclaracion, QStringLiteral("EJERCICIO"), declaracion);
            strPeriodo = Texto(kDeclaracion, QStringLiteral("COD_PERIODO"), declaracion);
            strCambio = Texto(kDeclaracion, QStringLiteral("CAMBIO_PERIODO"), declaracion);
            lngOper = Entero(kDeclaracion, QStringLiteral("NUM_OPER"), declaracion);
            lngRect = Entero(kDeclaracion, QStringLiteral("NUM_RECT"), declaracion);
        });
        Paso(titulo, booError, [&] { reglaEjercicioPeriodo(lngEjercicio, strPeriodo, strCambio); });
        if (lngOper == 0 && lngRect == 0)
            agregar("CLS", 29);
        if (!booError && booInternet)
            Paso(titulo, booError, [&] {
                // A single declaration has no presenter's record, so its own count is compared
                // with the limit as it stands.
                if (lngNumTotalReg(p_colDatos, true) > 50000)
                    agregar("VAL", 17);
            });
    }
    return !booError;
}

bool ClsPresentacion::booComprobarDuplicados(vb::Collection& p_colDatos, QString& p_strDuplicada)
{
    // Each row's key is added to a collection that refuses a key it already holds, and the error
    // raised by that Add is the sign of a duplicate. Nothing is shown: the answer is False and
    // p_strDuplicada names the row.
    vb::Collection colClaves;
    // Declared outside the try block because the handler builds the text from them. They are
    // emptied for each row, so a row that cannot be read is not described with the data of the one
    // before.
    QString strClave, strDescripcion;
    try {
        for (int i = 1; i <= p_colDatos.Count(); ++i) {
            strClave.clear();
            strDescripcion.clear();
            const vb::CollectionPtr fila = Fila(p_colDatos, i);
            const auto valor = [&](const QString& p_strColumna) {
                // Blanks around the value and the case of letters do not count: "a1 " and "A1" are
                // the same declarant.
                return vb::UCase(vb::Trim(fila->ItemText(p_strColumna)));
            };
            // For "A1", 2012 and "1T" the key is "A1 2012 1T". The handler cuts the last two
            // characters, leaving "A1 2012 ", and puts the period's description after it, which
            // supposes a period code of two characters.
            strClave = valor(QStringLiteral("NIF")) + QLatin1Char(' ') + valor(QStringLiteral("EJERCICIO")) +
                       QLatin1Char(' ') + valor(QStringLiteral("PER_COD"));
            // Read before the key is added, so that the description is at hand when Add raises.
            strDescripcion =
                valor(strIdioma == QLatin1String("E") ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS"));
            colClaves.Add(strClave, strClave);
        }
        return true;
    } catch (const std::exception&) {
        // The repeated row (or the one that could not be read): its key without the period code.
        p_strDuplicada = strClave.left(std::max<qsizetype>(0, strClave.size() - 2)) + strDescripcion;
        return false;
    }
}

// Adds up the records of the given declarations from the view CS_LISTA_OPER_RECT. With
// p_booPantalla the collection is one loaded declaration, otherwise rows of the selection list.
// Any raised failure is shown and gives 0, the overflow of the total included.
int32_t ClsPresentacion::lngNumTotalReg(vb::Collection& p_colDatos, bool p_booPantalla)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("lngNumTotalReg")), int32_t(0), [&]() -> int32_t {
        // Filled by position in braces below, so the order of the fields matters: VAT number,
        // sequence, period, year. The query takes year before period, which is easy to mix up.
        struct Claves {
            QString strNif;
            int32_t lngSecuencia;
            QString strPeriodo;
            int32_t lngEjercicio;
        };
        QList<Claves> declaraciones;
        if (p_booPantalla) {
            const vb::Collection& declarante = Instancia(p_colDatos, kDeclarante);
            const vb::Collection& declaracion = Instancia(p_colDatos, kDeclaracion);
            declaraciones.append({vb::Trim(Texto(kDeclarante, QStringLiteral("NIF"), declarante)),
                                  Entero(kDeclaracion, QStringLiteral("SECUENCIA"), declaracion),
                                  vb::Trim(Texto(kDeclaracion, QStringLiteral("COD_PERIODO"), declaracion)),
                                  Entero(kDeclaracion, QStringLiteral("EJERCICIO"), declaracion)});
        } else {
            for (int i = 1; i <= p_colDatos.Count(); ++i) {
                const vb::CollectionPtr fila = Fila(p_colDatos, i);
                declaraciones.append({fila->ItemText(QStringLiteral("NIF")), NumeroFila(*fila, QStringLiteral("SECUENCIA")),
                                      fila->ItemText(QStringLiteral("PER_COD")),
                                      NumeroFila(*fila, QStringLiteral("EJERCICIO"))});
            }
        }
        // One bound query per declaration, each declaration once (as a row of the view matches once
        // however often it is selected); the texts compare without case, as the view's columns do.
        const dao::DatabasePtr dtb = VarGlobal::Instance().objBDEscritura->Dtb;
        const QString sql = QStringLiteral("SELECT [NUM_TOTAL_REG] FROM [CS_LISTA_OPER_RECT] WHERE [NIF] = ? AND "
                                           "[SECUENCIA] = ? AND [EJERCICIO] = ? AND [PERIODO] = ?");
        QSet<QString> vistas;
        // Kept in 64 bits because the counts of many declarations are added before the limit is
        // tested.
        int64_t total = 0;
        for (const Claves& d : declaraciones) {
            // The text of the condition is not used; it only tells whether the four keys are
            // present. A declaration lacking one of them is passed over and adds nothing to the
            // total.
            if (strSqlConsultaNumTotalReg(d.strNif, d.lngSecuencia, d.strPeriodo, d.lngEjercicio).isEmpty())
                continue;
            // The tab keeps the parts apart, so that two different sets of keys cannot run
            // together into the same text.
            const QString clave = QStringList{vb::UCase(d.strNif), QString::number(d.lngSecuencia),
                                              vb::UCase(d.strPeriodo), QString::number(d.lngEjercicio)}
                                      .join(QLatin1Char('\t'));
            if (vistas.contains(clave))
                continue;
            vistas.insert(clave);
            // The values are bound in the order of the question marks: VAT number, sequence, year,
            // period.
            auto rs = dtb->OpenRecordset(sql, {d.strNif, d.lngSecuencia, d.lngEjercicio, d.strPeriodo},
                                         dao::dbOpenSnapshot, dao::dbForwardOnly);
            for (; !rs->Eof(); rs->MoveNext())
                total += VUV_FOR::lngBAS_VAL(rs->Value(0).toString());
        }
        // Above 2147483647 the total no longer fits the answer, so an overflow is raised instead
        // of returning a cut number.
        if (total > INT32_MAX)
            vb::Raise(vb::errOverflow);
        return int32_t(total);
    });
}

// Builds the condition that selects one declaration, or an empty text when a key is blank or 0.
// For "A1", 1, "1T" and 2012 it gives ([NIF] = 'A1' AND [SECUENCIA] = 1 AND [EJERCICIO] = 2012 AND
// [PERIODO] = '1T'). The brackets allow several such conditions to be joined.
QString ClsPresentacion::strSqlConsultaNumTotalReg(const QString& p_strNif, int32_t p_lngSecuencia,
                                                   const QString& p_strPeriodo, int32_t p_lngEjercicio)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("strSqlConsultaNumTotalReg")), QString(),
                    [&]() -> QString {
                        if (vb::Trim(p_strNif).isEmpty() || p_lngSecuencia == 0 || vb::Trim(p_strPeriodo).isEmpty() ||
                            p_lngEjercicio == 0)
                            return QString();
                        // Quotes a text for SQL, doubling the quotation marks inside it: O'B
                        // becomes 'O''B'. The argument is taken by value because the replacement
                        // changes it.
                        const auto texto = [](QString p_strValor) {
                            return QLatin1Char('\'') + p_strValor.replace(QLatin1Char('\''), QStringLiteral("''")) +
                                   QLatin1Char('\'');
                        };
                        return QStringLiteral("([NIF] = ") + texto(p_strNif) + QStringLiteral(" AND [SECUENCIA] = ") +
                               QString::number(p_lngSecuencia) + QStringLiteral(" AND [EJERCICIO] = ") +
                               QString::number(p_lngEjercicio) + QStringLiteral(" AND [PERIODO] = ") +
                               texto(p_strPeriodo) + QLatin1Char(')');
                    });
}

// ---- Loading and checking the selected declarations -------------------------------------------------

namespace {

// A group procedure's handler shows the failure and resumes: the failure alone does not fail it.
template <class Step>
void Seguir(const QString& p_strTitulo, Step&& p_Paso)
{
    // Unlike Paso, this takes no flag. A group procedure sets its own booFallo where a False
    // answer matters, and a raised error is only shown.
    vb::Trap(vb::Componente(), vb::ErrorHandler(p_strTitulo), std::forward<Step>(p_Paso));
}

// Raises when the manager has no error tree, so the step making the call reports it.
Comun_Formularios::clsArbolErrores& Arbol(DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion)
{
    if (!p_objPresentacion.objArbolErrores)
        vb::Raise(vb::errObjectNotSet);
    return *p_objPresentacion.objArbolErrores;
}

// The key of a group in the error tree: group 4 is "K_4". It looks like a field key, but the
// numbers come from the group counter of booObtenerDatosPresentacion and have nothing to do with
// field counters.
QString Grupo(int32_t p_intNumero)
{
    return QStringLiteral("K_") + QString::number(p_intNumero);
}

// The error codes of the list, in its order.
QList<qint32> Codigos(const DKLIB_GERR::clsListaErrores& p_objLista)
{
    QList<qint32> codigos;
    // Entries that are not error records are passed over, so the result may be shorter than the
    // list.
    for (const QVariant& v : *p_objLista.colErrores)
        if (const auto error = vb::ToObjectAs<DKLIB_GERR::clsRegError>(v))
            codigos << error->lngCodigo;
    return codigos;
}

// Moves the list's errors into the group as rows of texts; False when the list could not be turned
// into rows. A failed validation is a validation error whatever the list held.
bool booAgregarErroresGrupo(Comun_Formularios::clsArbolErrores& p_objArbol, const QString& p_strClave,
                            DKLIB_GERR::clsListaErrores& p_objLista, const QString& p_strIdioma,
                            bool& p_booHayErrores)
{
    bool booCorrecto = true;
    vb::Collection colFilas;
    if (DEKOR_MAIN::booObtenerColeccion(p_objLista, p_strIdioma, colFilas)) {
        QList<QStringList> errores;
        for (const QVariant& fila : colFilas) {
            QStringList textos;
            if (const vb::CollectionPtr c = vb::ToCollection(fila))
                for (const QVariant& t : *c)
                    textos << t.toString();
            // Added even when the entry was no collection, in which case the row has no texts.
            errores << textos;
        }
        p_objArbol.AgregarColeccionErrores(p_strClave, errores);
    } else {
        booCorrecto = false;
    }
    // Set whether or not the rows could be made. The return value tells of a failure in the
    // conversion, while this flag tells that the data are not valid.
    p_booHayErrores = true;
    return booCorrecto;
}

void Avanzar(Comun_Formularios::frmProgreso& p_frmProgreso, const QString& p_strMensaje)
{
    // Pending window events are handled after each advance, so the progress window is redrawn
    // while the loading loop keeps the thread busy.
    p_frmProgreso.Avanzar(p_strMensaje);
    forms::DoEvents();
}

} // namespace

// Loads and validates the selected declarations and leaves them under DECLARACIONES in
// p_colPresentacion. With p_booPantallaSeleccion the selection is a list of rows; without it, it
// is one loaded declaration, from which only the keys are taken. Validation errors do not stop the
// loading: they gather in the tree, which is shown at the end, and the answer is then False.
bool ClsPresentacion::booObtenerDatosPresentacion(vb::Collection& p_colPresentacion,
                                                  const vb::Collection& p_colSeleccion,
                                                  DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                                  bool& p_booPantallaSeleccion, int32_t& p_lngTotalRelaciones,
                                                  int32_t& p_lngTotalDeclarantes)
{
    const QString titulo = QStringLiteral("Obtener datos presentación");
    bool booError = false;
    bool booHayErrores = false;
    int32_t lngTotalRelaciones = 0, lngTotalDeclarantes = 0;
    // One counter numbers all the groups of the tree. With several rows the presenter is "K_1",
    // the first declarant "K_2", its operations "K_3" and two operations "K_4" and "K_5"; the
    // rectifications then open "K_6". With one declaration "K_1" is not used.
    int32_t intContadorGrupos = 1, intGrupoPresentador = 0, intGrupoDeclarante = 0, intGrupoRelacion = 0;
    QString strNif, strPeriodo;
    int32_t lngEjercicio = 0, lngSecuencia = 0;
    p_lngTotalRelaciones = 0;
    p_lngTotalDeclarantes = 0;

    // The window belongs to the presentation manager; this is only a pointer to it.
    Comun_Formularios::frmProgreso* frmProgreso = p_objPresentacion.frmProgreso.get();
    // A missing window raises inside the step that asks for it, and so becomes a message and a
    // failed step.
    const auto progreso = [&]() -> Comun_Formularios::frmProgreso& {
        if (!frmProgreso)
            vb::Raise(vb::errObjectNotSet);
        return *frmProgreso;
    };
    Paso(titulo, booError, [&] { p_objPresentacion.MostrarFormularioProgreso(); });
    auto objMarcas = std::make_unique<DEKOR_2012_Listas::clsGestorMarcas>();
    // The codes 22 to 35 and 62 to 73 are given the mark "*". strMarcaRegistro later chooses the
    // mark of a faulty record from the codes of its errors.
    for (qint32 codigo = 22; codigo <= 35; ++codigo)
        objMarcas->AgregarMarca(codigo, QStringLiteral("*"));
    for (qint32 codigo = 62; codigo <= 73; ++codigo)
        objMarcas->AgregarMarca(codigo, QStringLiteral("*"));

    // Loads, validates and adds one declaration; every step only while nothing has failed.
    const auto comprobar = [&]() -> vb::CollectionPtr {
        // A new collection for each declaration; it is returned even when a step failed, perhaps
        // half filled, so the caller must look at booError before using it. The keys come through
        // the variables strNif, lngEjercicio, strPeriodo and lngSecuencia, which must be set
        // before the call.
        auto colDeclaracion = vb::Collection::New();
        const auto paso = [&](auto&& p_Cuerpo) {
            if (!booError)
                Paso(titulo, booError, p_Cuerpo);
        };
        // The declarant and representative come first: they open the declarant's group, under
        // which the later errors are placed, and they take the places before the declaration,
        // which booCrearFichero expects in third position.
        paso([&] {
            if (!booObtenerDatosDeclarante(p_objPresentacion, *colDeclaracion, intContadorGrupos, intGrupoDeclarante,
                                           intGrupoPresentador, booHayErrores, strNif, progreso()))
                booError = true;
        });
        paso([&] {
            if (!booObtenerDecOperRect(*colDeclaracion, lngEjercicio, strPeriodo, lngSecuencia))
                booError = true;
        });
        paso([&] {
            const int intOperaciones = Instancia(*colDeclaracion, QStringLiteral("OPERACIONES")).Count();
            const int intRectificaciones = Instancia(*colDeclaracion, QStringLiteral("RECTIFICACIONES")).Count();
            // An empty declaration is a validation error and not a failure of the load. The return
            // leaves this step only: the R1 and R8 objects are still made, and the run is refused
            // at the end through booHayErrores.
            if (intOperaciones == 0 && intRectificaciones == 0) {
                // The declarant's group is the counter's current number.
                Arbol(p_objPresentacion)
                    .booAgregarError(Grupo(intContadorGrupos), DEKOR_MAIN::strTextoMensaje("CLS", 29, strIdioma),
                                     QString(), QString());
                booHayErrores = true;
                return;
            }
            // The progress window is set up once for both lists, so the bar runs through
            // operations and rectifications together.
            progreso().lngIncremento = 1;
            progreso().lngTotal(intOperaciones + intRectificaciones);
            progreso().strProceso(QString());
            if (intOperaciones > 0 &&
                !booObtenerDatosOperaciones(p_objPresentacion, intContadorGrupos, intGrupoDeclarante, intGrupoRelacion,
                                            *colDeclaracion, progreso(), *objMarcas, strNif, strPeriodo, lngEjercicio,
                                            lngSecuencia, booHayErrores))
                booError = true;
            if (intRectificaciones > 0 &&
                !booObtenerDatosRectificaciones(p_objPresentacion, intContadorGrupos, intGrupoDeclarante,
                                                intGrupoRelacion, *colDeclaracion, progreso(), *objMarcas, strNif,
                                                strPeriodo, lngEjercicio, lngSecuencia, booHayErrores))
                booError = true;
        });
        // Both objects are tried even if the first fails. They need the declarant and the
        // declaration loaded above.
        if (!booError) {
            if (!booRecuperarDatosAdicionalesR1(*colDeclaracion))
                booError = true;
            if (!booRecuperarDatosAdicionalesR8(*colDeclaracion))
                booError = true;
        }
        // Only a declaration whose steps all went through is added, so the list holds no
        // half-loaded one.
        paso([&] {
            p_colPresentacion.ItemCollection(QStringLiteral("DECLARACIONES"))->Add(vb::ToVariant(colDeclaracion));
        });
        return colDeclaracion;
    };
    // The list has to exist before the first declaration is added to it. With several rows it
    // follows DATOS_PRESENTADOR.
    const auto nuevasDeclaraciones = [&] {
        Paso(titulo, booError, [&] {
            p_colPresentacion.Add(vb::ToVariant(vb::Collection::New()), QStringLiteral("DECLARACIONES"));
        });
    };

    if (!p_booPantallaSeleccion) {
        // The totals stay at 0 in this branch: they are written in record "0", which a job with a
        // single declaration does not have.
        nuevasDeclaraciones();
        Paso(titulo, booError, [&] {
            strNif = Texto(kDeclarante, QStringLiteral("NIF"), Instancia(p_colSeleccion, kDeclarante));
            const vb::Collection& declaracion = Instancia(p_colSeleccion, kDeclaracion);
            lngEjercicio = Entero(kDeclaracion, QStringLiteral("EJERCICIO"), declaracion);
            strPeriodo = Texto(kDeclaracion, QStringLiteral("COD_PERIODO"), declaracion);
            lngSecuencia = Entero(kDeclaracion, QStringLiteral("SECUENCIA"), declaracion);
        });
        comprobar();
    } else {
        const int intFilas = p_colSeleccion.Count();
        // Only several declarations need a presenter. A single row gets none, and booCrearFichero
        // then leaves out the records "0" and "6".
        if (intFilas > 1)
            Paso(titulo, booError, [&] {
                if (!booObtenerDatosPresentador(p_objPresentacion, p_colPresentacion, intGrupoPresentador,
                                                intContadorGrupos, booHayErrores))
                    booError = true;
            });
        if (!booError) {
            nuevasDeclaraciones();
            // After a failure the remaining rows are still gone through, but each step of the load
            // is skipped, so nothing more is read or added.
            for (int i = 1; i <= intFilas; ++i) {
                Paso(titulo, booError, [&] {
                    const vb::CollectionPtr fila = Fila(p_colSeleccion, i);
                    strNif = fila->ItemText(QStringLiteral("NIF"));
                    lngEjercicio = NumeroFila(*fila, QStringLiteral("EJERCICIO"));
                    strPeriodo = fila->ItemText(QStringLiteral("PER_COD"));
                    lngSecuencia = NumeroFila(*fila, QStringLiteral("SECUENCIA"));
                });
                const vb::CollectionPtr colDeclaracion = comprobar();
                if (!booError)
                    Paso(titulo, booError, [&] {
                        // Stays 0 when the property cannot be read, so a missing count adds
                        // nothing and shows no message.
                        QVariant numOper = qint32(0);
                        vb::IgnoreErrors([&] {
                            Gestor().RecuperarValor(kDeclaracion, QStringLiteral("NUM_OPER"), numOper,
                                                    Instancia(*colDeclaracion, kDeclaracion));
                        });
                        // Rectifications are counted by DEKOR_MAIN and not by the length of the
                        // list, since one rectification can make two records "9".
                        lngTotalRelaciones += numOper.toInt() + DEKOR_MAIN::lngNumRegistros2Rectificaciones(Instancia(
                                                                    *colDeclaracion, QStringLiteral("RECTIFICACIONES")));
                    });
            }
            // The rows are counted, so a declarant with two declarations counts twice.
            lngTotalDeclarantes = intFilas;
        }
    }

    objMarcas.reset();
    // The window is closed before the tree is shown, also after a failure. Errors are ignored
    // because there may be no window to close.
    vb::IgnoreErrors([&] { progreso().Descargar(); });
    // The tree is shown only when everything could be loaded; after a failure its message has
    // already been given. Validation errors then turn the answer into False, so no file is made
    // from data that are not valid.
    if (!booError && booHayErrores) {
        Paso(titulo, booError, [&] {
            if (!p_objPresentacion.objGestorMensajes)
                vb::Raise(vb::errObjectNotSet);
            Arbol(p_objPresentacion).MostrarVentana(*p_objPresentacion.objGestorMensajes, true);
        });
        booError = true;
    }
    p_lngTotalRelaciones = lngTotalRelaciones;
    p_lngTotalDeclarantes = lngTotalDeclarantes;
    return !booError;
}

// Loads the declaration, its operations and its rectifications into p_colDatos, in that order,
// stopping at the first that fails.
bool ClsPresentacion::booObtenerDecOperRect(vb::Collection& p_colDatos, int32_t& p_lngEjercicio, QString& p_strPeriodo,
                                            int32_t& p_lngSecuencia)
{
    const vb::ErrorHandler titulo(QStringLiteral("booObtenerDecOperRect"));
    // A data class that raises instead of answering counts as one that failed: nothing is loaded on
    // top of a missing part.
    // The declaration's totals are counted from its operations: the list read for them is the list
    // the operations' load gives, and is not read a second time.
    vb::CollectionPtr operaciones;
    // The address of the pointer is passed so that the list read for the totals comes back with
    // it. It stays null if none was handed over.
    bool booCorrecto = vb::Trap(vb::Componente(), titulo, false, [&] {
        DEKOR_2012_Datos::clsDeclaracion objDeclaracion;
        return objDeclaracion.booObtenerDeclaracion(p_colDatos, p_lngEjercicio, p_strPeriodo, p_lngSecuencia,
                                                    strIdioma, &operaciones);
    });
    if (booCorrecto)
        booCorrecto = vb::Trap(vb::Componente(), titulo, false, [&] {
            // The list is reused only if there is one and the key is still free. In the other
            // cases clsOperacion loads the operations itself.
            if (operaciones && !p_colDatos.Contains(QStringLiteral("OPERACIONES"))) {
                p_colDatos.Add(vb::ToVariant(operaciones), QStringLiteral("OPERACIONES"));
                return true;
            }
            DEKOR_2012_Datos::clsOperacion objOperacion;
            return objOperacion.booObtenerRelacionOperaciones(p_colDatos, strIdioma);
        });
    if (booCorrecto)
        booCorrecto = vb::Trap(vb::Componente(), titulo, false, [&] {
            DEKOR_2012_Datos::clsRectificacion349 objRectificacion;
            return objRectificacion.booObtenerRelacionRectificaciones(p_colDatos, strIdioma);
        });
    return booCorrecto;
}

// Loads the presenter with its representative, opens its group and validates it. True means that
// the work was done, not that the data are valid: their errors are told through p_booHayErrores.
bool ClsPresentacion::booObtenerDatosPresentador(DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                                 vb::Collection& p_colPresentacion, int32_t& p_intGrupoPresentador,
                                                 int32_t& p_intContadorGrupos, bool& p_booHayErrores)
{
    const QString titulo = QStringLiteral("Obtener datos presentador");
    bool booFallo = false;
    auto colPresentador = vb::Collection::New();
    Seguir(titulo, [&] {
        DEKOR_2012_Datos::clsPresentador objPresentador;
        if (!objPresentador.booObtenerPresentadorRepresentante(*colPresentador))
            booFallo = true;
    });
    // Without the presenter's data there is no group to open and nothing to validate.
    if (booFallo)
        return false;
    // The counter's present number is used without raising it, so the presenter is group 1. Each
    // procedure called later raises the counter before using it.
    p_intGrupoPresentador = p_intContadorGrupos;
    Seguir(titulo, [&] {
        const QString nombre =
            Texto(QStringLiteral("PRESENTADOR"), QStringLiteral("NOM"), Instancia(*colPresentador, "PRESENTADOR"));
        Arbol(p_objPresentacion)
            .AgregarGrupo(DEKOR_MAIN::strTextoMensaje("CLS", 28, strIdioma) + QLatin1Char(' ') + nombre,
                          Grupo(p_intContadorGrupos), QString(), true, QStringLiteral("INFORMATIVO"));
    });
    Seguir(titulo, [&] {
        const auto lista = NuevaListaErrores();
        // The errors are read only when the validation fails, and booFallo is set only if they
        // could not be turned into rows.
        if (!Validador().booValidarPresentador(*colPresentador, *lista, strIdioma) &&
            !booAgregarErroresGrupo(Arbol(p_objPresentacion), Grupo(p_intGrupoPresentador), *lista, strIdioma,
                                    p_booHayErrores))
            booFallo = true;
    });
    // Added even when the data are not valid, since the refusal comes later, once all the errors
    // have been gathered.
    if (!booFallo)
        Seguir(titulo, [&] { p_colPresentacion.Add(vb::ToVariant(colPresentador), QStringLiteral("DATOS_PRESENTADOR")); });
    return !booFallo;
}

// Loads the declarant with its representative into the new declaration, opens its group in the
// tree and validates it. The group number is left in p_intGrupoDeclarante, as the operations and
// rectifications hang their own groups from it.
bool ClsPresentacion::booObtenerDatosDeclarante(DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                                vb::Collection& p_colDeclaracion, int32_t& p_intContadorGrupos,
                                                int32_t& p_intGrupoDeclarante, int32_t& p_intGrupoPresentador,
                                                bool& p_booHayErrores, QString& p_strNif,
                                                Comun_Formularios::frmProgreso& p_frmProgreso)
{
    const QString titulo = QStringLiteral("Obtener datos declarante");
    bool booFallo = false;
    Seguir(titulo, [&] {
        DEKOR_2012_Datos::clsDeclarante objDeclarante;
        if (!objDeclarante.booObtenerDeclaranteRepresentante(p_colDeclaracion, p_strNif))
            booFallo = true;
    });
    // Without its declarant there is nothing to open a group for or to validate.
    if (booFallo)
        return false;
    ++p_intContadorGrupos;
    p_intGrupoDeclarante = p_intContadorGrupos;
    // 0 means that there is no presenter; the declarant's group then has no parent and stands at
    // the top of the tree.
    const QString padre = p_intGrupoPresentador != 0 ? Grupo(p_intGrupoPresentador) : QString();
    QString nombre;
    // Read in a step of its own, so that the group is still opened, with a blank name, when the
    // name cannot be read.
    Seguir(titulo, [&] { nombre = Texto(kDeclarante, QStringLiteral("NOM"), Instancia(p_colDeclaracion, kDeclarante)); });
    Seguir(titulo, [&] {
        Arbol(p_objPresentacion)
            .AgregarGrupo(DEKOR_MAIN::strTextoMensaje("CLS", 19, strIdioma) + QLatin1Char(' ') + nombre,
                          Grupo(p_intGrupoDeclarante), padre, true, QStringLiteral("INFORMATIVO"));
    });
    Seguir(titulo, [&] {
        const auto lista = NuevaListaErrores();
        // As with the presenter, data that are not valid do not make this a failure; they only
        // raise p_booHayErrores.
        if (!Validador().booValidarDeclarante(p_colDeclaracion, *lista, strIdioma,
                                              VarGlobal::Instance().intAppRevision) &&
            !booAgregarErroresGrupo(Arbol(p_objPresentacion), Grupo(p_intGrupoDeclarante), *lista, strIdioma,
                                    p_booHayErrores))
            booFallo = true;
    });
    if (!booFallo)
        Seguir(titulo, [&] {
            // While a declarant is being read the number of records is still unknown, so total and
            // increment are 0 and only the name is shown. booObtenerDatosPresentacion sets the
            // real figures once the lists are loaded.
            p_frmProgreso.strProceso(QString());
            p_frmProgreso.lngTotal(0);
            p_frmProgreso.lngIncremento = 0;
            Avanzar(p_frmProgreso, nombre);
        });
    return !booFallo;
}

namespace {

// The instance at a position of a list of operations or rectifications.
vb::Collection& Registro(const vb::Collection& p_colLista, int p_intPosicion)
{
    // A missing or wrong entry raises, which the step around the call shows before the loop goes
    // on. The reference leads into the list, which has to outlive its use.
    const vb::CollectionPtr c = p_colLista.ItemCollection(p_intPosicion);
    if (!c)
        vb::Raise(vb::errObjectRequired);
    return *c;
}

} // namespace

// Validates the operations one by one and gives each faulty one a group with its errors under a
// common heading. Faulty operations also get their mark in the database. The answer is False only
// when a mark or the rows of errors could not be written; invalid data are told through
// p_booHayErrores.
bool ClsPresentacion::booObtenerDatosOperaciones(DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                                 int32_t& p_intContadorGrupos, int32_t& p_intGrupoDeclarante,
                                                 int32_t& p_intGrupoRelacion, vb::Collection& p_colDeclaracion,
                                                 Comun_Formularios::frmProgreso& p_frmProgreso,
                                                 DEKOR_2012_Listas::clsGestorMarcas& p_objMarcas, QString& p_strNif,
                                                 QString& p_strPeriodo, int32_t& p_lngEjercicio,
                                                 int32_t& p_lngSecuencia, bool& p_booHayErrores)
{
    const QString titulo = QStringLiteral("Obtener datos operaciones");
    const QString objeto = QStringLiteral("OPERACION");
    bool booFallo = false;
    ++p_intContadorGrupos;
    Seguir(titulo, [&] {
        Arbol(p_objPresentacion)
            .AgregarGrupo(DEKOR_MAIN::strTextoMensaje("CLS", 20, strIdioma), Grupo(p_intContadorGrupos),
                          Grupo(p_intGrupoDeclarante), true, QStringLiteral("GRUPO"));
    });
    p_intGrupoRelacion = p_intContadorGrupos;
    vb::CollectionPtr operaciones;
    Seguir(titulo, [&] { operaciones = p_colDeclaracion.ItemCollection(QStringLiteral("OPERACIONES")); });
    // A list that could not be fetched counts as empty.
    const int intOperaciones = operaciones ? operaciones->Count() : 0;
    for (int i = 1; i <= intOperaciones; ++i) {
        // A valid operation uses up its number too.
        ++p_intContadorGrupos;
        // The number is kept apart so that the steps of this operation use the same group key
        // throughout.
        const int32_t intGrupo = p_intContadorGrupos;
        QString nombre;
        Seguir(titulo, [&] {
            // The name is kept for the heading of the group, should the operation turn out faulty.
            // If it cannot be read it stays blank and the validation is still done.
            nombre = Texto(objeto, QStringLiteral("NOM"), Registro(*operaciones, i));
            Avanzar(p_frmProgreso, nombre);
        });
        Seguir(titulo, [&] {
            vb::Collection& operacion = Registro(*operaciones, i);
            const auto lista = NuevaListaErrores();
            // The return leaves this step only and the loop goes on with the next operation: a
            // valid one gets no group and no mark.
            if (Validador().booValidarOperacion(operacion, p_strPeriodo, p_lngEjercicio, *lista, strIdioma))
                return;
            // The mark is derived from the error codes, so without codes there is none to write.
            // The errors are still added to the tree when the mark could not be stored.
            if (lista->colErrores->Count() > 0 &&
                !booActualizarMarcaError(objeto, operacion, p_objMarcas.strMarcaRegistro(Codigos(*lista)), p_strNif,
                                         p_lngEjercicio, p_strPeriodo, p_lngSecuencia))
                booFallo = true;
            Comun_Formularios::clsArbolErrores& arbol = Arbol(p_objPresentacion);
            // The group must be opened before its errors are added, since they are placed by its
            // key.
            arbol.AgregarGrupo(DEKOR_MAIN::strTextoMensaje("CLS", 21, strIdioma) + QLatin1Char(' ') + nombre,
                               Grupo(intGrupo), Grupo(p_intGrupoRelacion), true, QStringLiteral("INFORMATIVO"));
            if (!booAgregarErroresGrupo(arbol, Grupo(intGrupo), *lista, strIdioma, p_booHayErrores))
                booFallo = true;
        });
    }
    return !booFallo;
}

// Works like booObtenerDatosOperaciones, but each rectification goes through two validations whose
// errors share one group. Invalid data raise p_booHayErrores; False means that a mark or the rows
// of errors could not be written.
bool ClsPresentacion::booObtenerDatosRectificaciones(DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                                     int32_t& p_intContadorGrupos, int32_t& p_intGrupoDeclarante,
                                                     int32_t& p_intGrupoRelacion, vb::Collection& p_colDeclaracion,
                                                     Comun_Formularios::frmProgreso& p_frmProgreso,
                                                     DEKOR_2012_Listas::clsGestorMarcas& p_objMarcas,
                                                     QString& p_strNif, QString& p_strPeriodo, int32_t& p_lngEjercicio,
                                                     int32_t& p_lngSecuencia, bool& p_booHayErrores)
{
    const QString titulo = QStringLiteral("Obtener datos rectificaciones");
    bool booFallo = false;
    ++p_intContadorGrupos;
    Seguir(titulo, [&] {
        Arbol(p_objPresentacion)
            .AgregarGrupo(DEKOR_MAIN::strTextoMensaje("CLS", 22, strIdioma), Grupo(p_intContadorGrupos),
                          Grupo(p_intGrupoDeclarante), true, QStringLiteral("GRUPO"));
    });
    p_intGrupoRelacion = p_intContadorGrupos;
    vb::CollectionPtr rectificaciones;
    Seguir(titulo, [&] { rectificaciones = p_colDeclaracion.ItemCollection(QStringLiteral("RECTIFICACIONES")); });
    const int intRectificaciones = rectificaciones ? rectificaciones->Count() : 0;
    for (int i = 1; i <= intRectificaciones; ++i) {
        ++p_intContadorGrupos;
        const int32_t intGrupo = p_intContadorGrupos;
        // Remembers, for this rectification only, whether its group is already open.
        bool booConGrupo = false;
        QString nombre;
        Seguir(titulo, [&] {
            nombre = Texto(kRectificacion, QStringLiteral("NOM_D"), Registro(*rectificaciones, i));
            Avanzar(p_frmProgreso, nombre);
        });
        // Each failed validation marks the row (the second mark stays) and puts its errors into the
        // rectification's one group, opened by the first of them.
        const auto fallida = [&](vb::Collection& p_objRectificacion, DKLIB_GERR::clsListaErrores& p_objLista) {
            // The mark comes from the codes of this list alone, so when both validations fail the
            // second call writes over the mark of the first.
            if (p_objLista.colErrores->Count() > 0 &&
                !booActualizarMarcaError(kRectificacion, p_objRectificacion,
                                         p_objMarcas.strMarcaRegistro(Codigos(p_objLista)), p_strNif, p_lngEjercicio,
                                         p_strPeriodo, p_lngSecuencia))
                booFallo = true;
            Comun_Formularios::clsArbolErrores& arbol = Arbol(p_objPresentacion);
            // Either validation can be the first to fail. Opening the group on demand avoids a
            // second group under the same key, and leaves a valid rectification without any.
            if (!booConGrupo) {
                arbol.AgregarGrupo(DEKOR_MAIN::strTextoMensaje("CLS", 23, strIdioma) + QLatin1Char(' ') + nombre,
                                   Grupo(intGrupo), Grupo(p_intGrupoRelacion), true, QStringLiteral("INFORMATIVO"));
                booConGrupo = true;
            }
            if (!booAgregarErroresGrupo(arbol, Grupo(intGrupo), p_objLista, strIdioma, p_booHayErrores))
                booFallo = true;
        };
        // Checks the year and period being rectified against those of the declaration. It has its
        // own list and step, so the second validation runs whatever its result.
        Seguir(titulo, [&] {
            vb::Collection& rectificacion = Registro(*rectificaciones, i);
            const auto lista = NuevaListaErrores();
            if (!Validador().booValidarEjerPerRectificacion(rectificacion, Instancia(p_colDeclaracion, kDeclaracion),
                                                            *lista))
                fallida(rectificacion, *lista);
        });
        Seguir(titulo, [&] {
            vb::Collection& rectificacion = Registro(*rectificaciones, i);
            // A new list, or the errors of the first validation would be added to the group twice.
            const auto lista = NuevaListaErrores();
            if (!Validador().booValidarRectificacion(rectificacion, *lista, strIdioma))
                fallida(rectificacion, *lista);
        });
        Seguir(titulo, [&] {
            Avanzar(p_frmProgreso, Texto(kRectificacion, QStringLiteral("NOM_R"), Registro(*rectificaciones, i)));
        });
    }
    return !booFallo;
}

// ---- The presentation run ---------------------------------------------------------------------------

namespace {

const QString kTituloPresentacion = QStringLiteral("Realizar Presentación");

// The title of the run's boxes about the job's outcome: the presentation's, in the run's language.
QString TituloResultado(const QString& p_strIdioma)
{
    return DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 37, p_strIdioma);
}

// The program folder: the one start-up recorded, else the executable's.
QString CarpetaPrograma()
{
    // strRutaAplicacion is empty until start-up has recorded it.
    const QString carpeta = VarGlobal::Instance().strRutaAplicacion;
    return carpeta.isEmpty() ? win::ProgramFolder() : carpeta;
}

// The pointer can be null when the run's own manager could not be made. Raising here turns that
// into a failed step with a message.
DKLIB_DEZI_Formularios::clsGesPresentacion& Manager(DKLIB_DEZI_Formularios::clsGesPresentacion* p_objPresentacion)
{
    if (!p_objPresentacion)
        vb::Raise(vb::errObjectNotSet);
    return *p_objPresentacion;
}

// Gives the form of print options, raising when the manager or the form is missing.
DKLIB_DEZI_Formularios::F_IMPRESORA& Opciones(DKLIB_DEZI_Formularios::clsGesPresentacion* p_objPresentacion)
{
    auto& impresora = Manager(p_objPresentacion).frmImpresora;
    if (!impresora)
        vb::Raise(vb::errObjectNotSet);
    return *impresora;
}

// A command-line argument in quotation marks, so that blanks in a path stay inside it.
QString Entrecomillado(const QString& p_strTexto)
{
    return QLatin1Char('"') + p_strTexto + QLatin1Char('"');
}

} // namespace

// Runs a whole presentation: options, loading, files, print module, outcome and clean-up. With a
// manager given, the data are rows of its selection screen; with null they are one loaded
// declaration and the run makes a manager of its own. p_booRefresh is True when at least one
// declaration was stamped. Cancelling the options, invalid data and a cancelled job all give
// False.
bool ClsPresentacion::booRealizarPresentacion(vb::Collection& p_colDatosSeleccionados, QString& p_strTipo,
                                              bool& p_booRefresh,
                                              DKLIB_DEZI_Formularios::clsGesPresentacion* p_objPresentacion)
{
    const QString& titulo = kTituloPresentacion;
    bool booError = false;
    // Steps through paso run even after a failure, as the clean-up needs; those through pasoSiBien
    // are skipped from the first failure on.
    const auto paso = [&](auto&& p_Cuerpo) { Paso(titulo, booError, p_Cuerpo); };
    // Steps that run only while nothing has failed.
    const auto pasoSiBien = [&](auto&& p_Cuerpo) {
        if (!booError)
            Paso(titulo, booError, p_Cuerpo);
    };

    forms::DoEvents();
    // Both results are reset before the first return, so a caller never sees those of an earlier
    // run.
    booTelviraMostrado = false;
    p_booRefresh = false;
    // Nothing to present: no job is started and no file made.
    if (p_colDatosSeleccionados.Count() == 0)
        return false;
    vb::Collection colPresentacion;

    // The presentation manager: the selection screen's, or one of the run's own.
    std::unique_ptr<DKLIB_DEZI_Formularios::clsGesPresentacion> objPropio;
    // Does not own the manager: it points either to the caller's or to the one held by objPropio.
    DKLIB_DEZI_Formularios::clsGesPresentacion* objGestor = p_objPresentacion;
    // This flag also tells the shape of p_colDatosSeleccionados for the rest of the run: rows when
    // true, the objects of one declaration when false.
    const bool booPantallaSeleccion = p_objPresentacion != nullptr;
    const QString strCarpeta = CarpetaPrograma();
    if (!booPantallaSeleccion) {
        paso([&] {
            objPropio = NewPresentationManager();
            objGestor = objPropio.get();
            objGestor->strIdioma = strIdioma;
            // The database lies in the work folder, while the configuration files are looked for
            // in the program folder.
            objGestor->strBD = VUV_FIC::strComponerRuta(VarGlobal::Instance().strCarpetaTrabajo,
                                                        QStringLiteral("ZEZUVI12.MDB"));
            objGestor->strCaption = QString();
            objGestor->strConsulta = QStringLiteral("LST06");
            objGestor->strFicConfiguracion = VUV_FIC::strComponerRuta(strCarpeta, QStringLiteral("DEKOR_2012.INI"));
            objGestor->booExclusivo = false;
            objGestor->booCargarConfiguracion(VUV_FIC::strComponerRuta(strCarpeta, QStringLiteral("REZIRE12.DOZ")));
        });
    }

    // The job's four files, in the temporary folder.
    QString strFicDatos, strFicParametros, strFicErrores, strFicMarcas;
    paso([&] {
        DKLIB_VAL7::clsFicheroTemporal objTemporal;
        // If one cannot be created the step ends there and the names not reached stay empty. The
        // copying and deleting below test for that before using a name.
        for (QString* fichero : {&strFicDatos, &strFicParametros, &strFicErrores, &strFicMarcas}) {
            *fichero = objTemporal.strCrear(QString(), QStringLiteral("TZK"), 0);
            if (fichero->isEmpty())
                vb::Raise(75, QStringLiteral("Error de acceso a la ruta o el archivo"), QString());
        }
    });

    // The keys the proposed file names are made of.
    int32_t lngEjercicio = 0, lngNumDeclaraciones = 0;
    QString strPeriodo, strNif;
    paso([&] {
        if (booPantallaSeleccion) {
            const vb::CollectionPtr primera = Fila(p_colDatosSeleccionados, 1);
            lngEjercicio = NumeroFila(*primera, QStringLiteral("EJERCICIO"));
            strPeriodo = primera->ItemText(QStringLiteral("PER_COD"));
            // Only a single row gives a VAT number. For several the text stays blank, and the
            // proposed names are made from year, period and number of declarations.
            if (p_colDatosSeleccionados.Count() == 1)
                strNif = primera->ItemText(QStringLiteral("NIF"));
            lngNumDeclaraciones = p_colDatosSeleccionados.Count();
        } else {
            const vb::Collection& declaracion = Instancia(p_colDatosSeleccionados, kDeclaracion);
            lngEjercicio = Entero(kDeclaracion, QStringLiteral("EJERCICIO"), declaracion);
            strPeriodo = Texto(kDeclaracion, QStringLiteral("COD_PERIODO"), declaracion);
            strNif = Texto(kDeclarante, QStringLiteral("NIF"), Instancia(p_colDatosSeleccionados, kDeclarante));
            lngNumDeclaraciones = 1;
        }
    });

    // The print options.
    QString strLocalidad, strFecha, strImpresora, strPrevisualizar, strFicInternet, strFicPDF;
    // These zeros remain for an Internet job, which does not read the copies from the form.
    QString strCopiasInteresado = QStringLiteral("0"), strCopiasAdministracion = QStringLiteral("0");
    bool booAbrirPDF = false;
    paso([&] {
        auto& frm = Opciones(objGestor);
        frm.booHabilPrevisualizacion = false;
        frm.strIdioma = strIdioma;
        frm.booHabilDeudaAplaza = false;
        // The kind of job is set before the form is shown, and the same property later decides
        // which options are read back.
        frm.booImpresion = p_strTipo == QLatin1String("P");
    });
    paso([&] {
        forms::Screen::SetMousePointer(forms::vbDefault);
        bool booColectiva = false;
        // A copy is passed because strNombreFichero trims the VAT number it receives by reference,
        // and strNif is to stay as it was read.
        QString nif = strNif;
        Opciones(objGestor).strValorParametro(
            QStringLiteral("FIN"), strNombreFichero(QStringLiteral("INTERNET"), lngEjercicio, strPeriodo,
                                                    lngNumDeclaraciones, QStringLiteral("349"), nif, booColectiva));
        // The Internet run's PDF (its sheet) is named apart from the paper run's (the forms) of the same
        // declarations, so that neither replaces the other.
        const QString modeloPDF =
            p_strTipo == QLatin1String("I") ? QStringLiteral("349_INTERNET") : QStringLiteral("349");
        // Both names are proposals put into the form; the user's final choice is read back after
        // the form has been accepted.
        strFicPDF = strNombreFichero(QStringLiteral("PDF"), lngEjercicio, strPeriodo, lngNumDeclaraciones, modeloPDF,
                                     nif, booColectiva);
        Opciones(objGestor).strFicPDF = strFicPDF;
    });
    bool booAceptado = false;
    paso([&] {
        Manager(objGestor).MostrarFormularioImpresion();
        forms::Screen::SetMousePointer(forms::vbHourglass);
        booAceptado = Opciones(objGestor).booAceptarPulsado;
    });
    // A cancelled form is treated as an error without a message: loading, files and print module
    // are skipped, while the temporary files are still deleted and the selection screen is shown
    // again.
    if (booAceptado) {
        paso([&] {
            const auto& frm = Opciones(objGestor);
            strPrevisualizar = frm.strValorParametro(QStringLiteral("PREV"));
            booAbrirPDF = frm.strValorParametro(QStringLiteral("ABRIRPDF")) == QLatin1String("S");
            strFicPDF = frm.strValorParametro(QStringLiteral("FICPDF"));
            if (frm.booImpresion) {
                strLocalidad = frm.strValorParametro(QStringLiteral("LOC"));
                strFecha = frm.strValorParametro(QStringLiteral("FEC"));
                strImpresora = frm.strValorParametro(QStringLiteral("IMP"));
                // CInt brings the text to a plain whole number and raises when it is not one,
                // which fails the step before any file is written.
                strCopiasInteresado = QString::number(vb::CInt(frm.strValorParametro(QStringLiteral("INT"))));
                strCopiasAdministracion = QString::number(vb::CInt(frm.strValorParametro(QStringLiteral("ADM"))));
            } else {
                strFicInternet = frm.strValorParametro(QStringLiteral("FIN"));
                strImpresora = frm.strValorParametro(QStringLiteral("IMP"));
            }
        });
    } else {
        booError = true;
    }

    // The error tree, emptied for this presentation.
    paso([&] {
        // The tree may still hold the errors of an earlier presentation from the same selection
        // screen, so it is emptied before the loading adds new groups.
        auto& arbol = Manager(objGestor).objArbolErrores;
        if (!arbol)
            vb::Raise(vb::errObjectNotSet);
        arbol->Inicializar();
        arbol->strModelo(QStringLiteral("349"));
        forms::Screen::SetMousePointer(forms::vbHourglass);
    });

    // The declarations loaded and validated into the tree.
    int32_t lngTotalRelaciones = 0, lngTotalDeclarantes = 0;
    pasoSiBien([&] {
        // A copy, since the parameter is a reference that could be changed and the flag itself is
        // constant.
        bool booPantalla = booPantallaSeleccion;
        if (!booObtenerDatosPresentacion(colPresentacion, p_colDatosSeleccionados, Manager(objGestor), booPantalla,
                                         lngTotalRelaciones, lngTotalDeclarantes))
            booError = true;
    });

    // The records "0" and "6" of the job, the signature on "6" when printing.
    pasoSiBien([&] {
        // Both objects are added to every job, also to one without a presenter. Together with
        // DECLARACIONES they make three entries, and four with DATOS_PRESENTADOR, which is how
        // booCrearFichero tells the two cases apart.
        for (const QString& nombre : {QStringLiteral("DATOS_ADICIONALES_R0"), QStringLiteral("DATOS_ADICIONALES_R6")}) {
            const vb::CollectionPtr instancia = vb::Collection::New();
            Gestor().booCrearObjeto(nombre, *instancia);
            colPresentacion.Add(vb::ToVariant(instancia), nombre);
        }
        if (p_strTipo == QLatin1String("P")) {
            const QString r6 = QStringLiteral("DATOS_ADICIONALES_R6");
            vb::Collection& objR6 = Instancia(colPresentacion, r6);
            // The same cutting by position as for record "8": "05/03/2012" gives "05", the name of
            // the third month and "2012".
            const QString fecha = strFecha.trimmed();
            Gestor().AsignarValor(r6, QStringLiteral("FIRMA_LOCALIDAD"), strLocalidad, objR6);
            Gestor().AsignarValor(r6, QStringLiteral("FIRMA_FECHA_DIA"), fecha.mid(0, 2), objR6);
            Gestor().AsignarValor(r6, QStringLiteral("FIRMA_FECHA_MES"), NombreMes(fecha, strIdioma), objR6);
            Gestor().AsignarValor(r6, QStringLiteral("FIRMA_FECHA_ANO"), fecha.mid(6, 4), objR6);
        }
    });

    // The data file.
    pasoSiBien([&] {
        const std::shared_ptr<DKLIB_GERR::clsListaErrores> objListaErrores = NuevaListaErrores();
        // The totals counted during the loading are written into record "0" when there is one.
        if (!booCrearFichero(colPresentacion, strLocalidad, strFecha, strFicDatos, strIdioma, p_strTipo,
                             *objListaErrores, lngTotalDeclarantes, lngTotalRelaciones))
            booError = true;
    });

    // The parameter file.
    pasoSiBien([&] {
        // The keys must match those WriteParameterFile asks for: a misspelt one would not raise
        // but be written as an empty text.
        vb::Collection colOpciones;
        colOpciones.Add(strCopiasInteresado, QStringLiteral("INT"));
        colOpciones.Add(strCopiasAdministracion, QStringLiteral("ADM"));
        colOpciones.Add(strImpresora, QStringLiteral("IMP"));
        colOpciones.Add(strFicInternet, QStringLiteral("FIN"));
        colOpciones.Add(strPrevisualizar, QStringLiteral("PREV"));
        colOpciones.Add(strFicPDF, QStringLiteral("FICPDF"));
        colOpciones.Add(booAbrirPDF ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("ABRIRPDF"));
        WriteParameterFile(strFicParametros, colOpciones, p_strTipo, strFicDatos, strFicErrores);
    });

    // The import marks, then the print module, waited for.
    bool booModuloLlamado = false;
    // Two flags are kept because a module that was started but ended badly still leaves an errors
    // file worth reading, whereas one never started leaves no outcome to tell.
    bool booModuloTerminado = false;
    pasoSiBien([&] {
        DKLIB_GIMP::clsGestorMarImpQJ objMarcas;
        objMarcas.booGenerarFicheroMarcas(VarGlobal::Instance().objBDEscritura->Dtb, strFicMarcas, strFicParametros);
    });
    pasoSiBien([&] {
        // Both paths quoted: a blank in the program or the temporary folder must not split them.
        const QString strComando =
            Entrecomillado(VUV_FIC::strComponerRuta(strCarpeta, QStringLiteral("MODIMP/DKPRN.exe"))) +
            QLatin1Char(' ') + Entrecomillado(strFicParametros);
        // Set before the call, so that an error raised inside it still leads to the part that
        // reads the outcome.
        booModuloLlamado = true;
        booModuloTerminado = Manager(objGestor).booLlamarModuloImpresion(strComando);
        if (!booModuloTerminado)
            booError = true;
    });
    forms::Screen::SetMousePointer(forms::vbDefault);

    // The job's files kept in the program folder, replacing the previous job's, as soon as the module
    // has ended: before any box about the outcome, so that they always tell this job.
    const std::pair<const QString*, const char*> copias[] = {
        {&strFicDatos, "TZKDAT.TXT"},
        {&strFicErrores, "TZKERR.TXT"},
        {&strFicParametros, "TZKPAR.TXT"},
        {&strFicMarcas, "TZKMAR.TXT"},
    };
    win::RemoveLeftovers(strCarpeta);
    // A name left empty by a failed creation is passed over. The copying runs after failed runs
    // too, and shows nothing if a copy cannot be made.
    for (const auto& [origen, destino] : copias)
        if (!origen->isEmpty())
            CopiarAlPrograma(*origen, VUV_FIC::strComponerRuta(strCarpeta, QString::fromLatin1(destino)));

    // The outcome. Only a job the print module closed as complete ("098") and without a grave error
    // stamps the declarations; a grave error shows the errors file; a job cancelled in the print
    // module ("111") ends quietly; anything else (a crash, an exit code, no closing entry) is told.
    if (booModuloLlamado) {
        // The errors file is read once for all it tells.
        ResultadoTrabajo resultado;
        // If the reading itself fails the result stays as created, and the run is treated as one
        // that did not complete.
        paso([&] { resultado = ResultadoErrores(strFicErrores); });
        // Tested first, so a grave error outweighs a closing entry "098" in the same file and no
        // declaration is stamped.
        if (resultado.booGrave) {
            paso([&] { Manager(objGestor).booMostrarFichero(strFicErrores); });
            booError = true;
        } else if (booModuloTerminado && resultado.booCompletado) {
            // A stamp that cannot be written is told: the declaration stays presentable (the job's
            // files are kept) and is presented again to be stamped.
            bool booSinSello = false;
            paso([&] {
                // The rows are stamped one by one. If some fail and others do not, p_booRefresh is
                // True because the list has changed, and the run still fails because of
                // booSinSello.
                if (booPantallaSeleccion) {
                    for (int i = 1; i <= p_colDatosSeleccionados.Count(); ++i) {
                        if (booActualizarTabla(*Fila(p_colDatosSeleccionados, i), p_strTipo, true))
                            p_booRefresh = true;
                        else
                            booSinSello = true;
                    }
                } else if (booActualizarTabla(p_colDatosSeleccionados, p_strTipo, false)) {
                    p_booRefresh = true;
                    // The connection window is offered only after an Internet job started from a
                    // loaded declaration; booTelviraMostrado keeps whether it was shown.
                    if (p_strTipo == QLatin1String("I")) {
                        forms::DoEvents();
                        booTelviraMostrado = Manager(objGestor).booMostrarConexionTelvira();
                        forms::DoEvents();
                    }
                } else {
                    booSinSello = true;
                }
            });
            if (booSinSello) {
                booError = true;
                // A box that cannot be shown must not stop the run here, as the temporary files
                // and the manager still have to be dealt with.
                vb::IgnoreErrors([&] {
                    vb::Componente().MsgBox(DEKOR_MAIN::strTextoMensaje(QStringLiteral("VAL"), 19, strIdioma),
                                            vb::vbExclamation, TituloResultado(strIdioma));
                });
            }
        } else {
            booError = true;
            // The job's own reasons (a file it could not write, with its path) follow the run's
            // message.
            QString texto = DEKOR_MAIN::strTextoMensaje(QStringLiteral("VAL"), 18, strIdioma);
            // The reasons come after a blank line, one to a line, in the order of the errors file.
            if (!resultado.colMotivos.isEmpty())
                texto += QStringLiteral("\r\n\r\n") + resultado.colMotivos.join(QStringLiteral("\r\n"));
            // A job cancelled by the user needs no message, but it remains a False answer because
            // booError was set above.
            if (!resultado.booCancelado)
                vb::IgnoreErrors([&] { vb::Componente().MsgBox(texto, vb::vbCritical, TituloResultado(strIdioma)); });
        }
    }

    // The job's temporary files go; their copies are in the program folder.
    for (const QString* origen : {&strFicDatos, &strFicErrores, &strFicParametros, &strFicMarcas})
        if (!origen->isEmpty())
            VUV_FIC::booBorrarFichero(*origen);

    // The manager: the selection screen shown again, or the run's own closed.
    if (booPantallaSeleccion) {
        paso([&] { Manager(objGestor).booActivarFormularioSeleccion(); });
    } else if (objPropio) {
        // Closed in a step of its own before it is destroyed. objGestor points to the same object
        // and must not be used after the reset.
        paso([&] { objPropio->Cerrar(); });
        objPropio.reset();
    }

    forms::Screen::SetMousePointer(forms::vbDefault);
    return !booError;
}

// Proposes the full name of the Internet or PDF file. The answer is empty for a period or model
// that cannot be used, for an unknown kind of file and after a raised failure, which is shown.
// Note that p_strNif is trimmed in the caller's variable.
QString ClsPresentacion::strNombreFichero(const QString& p_strTipoFichero, int32_t p_lngEjercicio,
                                          const QString& p_strPeriodo, int32_t p_lngNumDeclaraciones,
                                          const QString& p_strModelo, QString& p_strNif, bool& p_booImpColectiva)
{
    QString strNombre;
    vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("Nombre de Fichero (Internet/PDF)")), [&] {
        // The period code: all digits (or none) is a month; else a periodicity letter after at most two
        // digits.
        const auto digito = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
        QString strPeriodicidad;
        int32_t intNumero = 0;
        // "03" gives "M" and 3, and an empty period gives "M" and 0, since a test over no
        // characters holds. "1T" goes the other way and gives "T" and 1.
        if (std::all_of(p_strPeriodo.begin(), p_strPeriodo.end(), digito)) {
            strPeriodicidad = QStringLiteral("M");
            intNumero = int32_t(vb::Val(p_strPeriodo));
        } else {
            strPeriodicidad = p_strPeriodo.right(1);
            const QString numero = p_strPeriodo.chopped(1);
            // "T" alone leaves no digits and gives number 0. "123T" leaves three and "X1T" leaves
            // a letter, so both return with the name still empty.
            if (numero.size() > 2 || !std::all_of(numero.begin(), numero.end(), digito))
                return;
            intNumero = numero.isEmpty() ? 0 : numero.toInt();
        }
        if (p_lngEjercicio < 0 || p_strModelo.trimmed().isEmpty())
            return;
        p_strNif = p_strNif.trimmed();
        // The year and the number are passed on as 16-bit values, so anything above 32767 raises
        // an overflow instead of being cut silently.
        if (p_lngEjercicio > 32767 || intNumero > 32767)
            vb::Raise(6, QStringLiteral("Desbordamiento"), QString());
        // A manager is made just for this name, so the method does not depend on one being open.
        const auto objGestor = NewPresentationManager();
        const QString strCarpeta = CarpetaPrograma();
        if (p_strTipoFichero == QLatin1String("INTERNET"))
            strNombre = objGestor->strNombreFicheroInternet(
                int16_t(p_lngEjercicio), strPeriodicidad, int16_t(intNumero), p_lngNumDeclaraciones, p_strNif,
                p_strModelo, VUV_FIC::strComponerRuta(strCarpeta, QStringLiteral("Telvira")));
        else if (p_strTipoFichero == QLatin1String("PDF"))
            strNombre = objGestor->strNombreFicheroPDF(
                int16_t(p_lngEjercicio), strPeriodicidad, int16_t(intNumero), p_lngNumDeclaraciones, p_strNif,
                p_strModelo, VUV_FIC::strComponerRuta(strCarpeta, QStringLiteral("Zovovovovizo")), p_booImpColectiva,
                QString());
    });
    return strNombre;
}

// Copies a file of the job over its earlier copy. Keeping a copy is a help and not part of the
// outcome: a source that cannot be opened, a read-only target or a raised error leaves things as
// they are, without message or answer.
void ClsPresentacion::CopiarAlPrograma(const QString& p_strOrigen, const QString& p_strDestino)
{
    try {
        QFile origen(p_strOrigen);
        if (!origen.open(QIODevice::ReadOnly))
            return;
        // The whole content is read and the source closed before the target is touched; its size
        // then tells whether the write was complete.
        const QByteArray contenido = origen.readAll();
        origen.close();
        // Over the previous copy, unless that one is read-only; the copy keeps the job's data:
        // readable by its owner only from its creation, and whole or not there at all.
        if (!win::IsReadOnly(p_strDestino))
            win::WriteFileInPlaceOf(
                p_strDestino, [&](QFile& destino) { return destino.write(contenido) == contenido.size(); }, true);
    } catch (const std::exception&) {
    }
}

// Copies first and deletes afterwards, without knowing whether the copy was made, since
// CopiarAlPrograma gives no answer. It must not be used for a file whose only content has to
// survive.
void ClsPresentacion::MoverFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    CopiarAlPrograma(p_strOrigen, p_strDestino);
    // The temporary file goes even when its copy failed.
    VUV_FIC::booBorrarFichero(p_strOrigen);
}

} // namespace DEKOR_2012_Presentacion
