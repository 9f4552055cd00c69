/*
 * Builds a filing file in XML from declarations added one at a time. booCargarFormato has to come
 * first, since its field definitions drive the sections. AddDeclaracion then appends each
 * declaration to a work file and queues its print data; booGenerarFichero wraps the work file into
 * a body, and booCrearFicNet seals that with an MD5 inside an envelope. A failed write does not
 * stop the work: it sets m_booFalloEscritura, read at the end of a stage, and m_booFalloTrabajo
 * remembers failures in the work file. strCodigoError holds a code for some of the refusals.
 */
#include "DKPRN_GXML/clsGestor_XML.h"

#include "Comun/FCC.h"
#include "Comun/VUV_BAS.h"
#include "Comun/VUV_FIC.h"
#include "DKLIB_VAZO/clsCompresorZip.h"
#include "DKLIB_VAZO/clsTzkMD5.h"
#include "DKPRN_GXML/B_FUN_IMAGEN.h"
#include "DKPRN_GXML/Componente.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace DKPRN_GXML {

namespace {

// Key of the section of fields without a table. The fields of a table use this text, "_" and the
// table's name: T1 gives "SEC_COMUN_T1".
const QString kSeccionComun = QStringLiteral("SEC_COMUN");
const QString kPresentador = QStringLiteral("COL_PRESENTADOR");
const QString kDeclarantes = QStringLiteral("COL_DECLARANTES");
// Bytes copied at a time when files are joined or copied.
constexpr qsizetype kTrozo = 64 * 1024;

// Confines a failure to the body: the handler deals with it and the answer is false, so the caller
// can go on with its next step. A caller that has to remember the failure must use that answer.
bool Bloque(const vb::ErrorHandler& handler, const std::function<void()>& cuerpo)
{
    return vb::Trap(Componente(), handler, cuerpo);
}

// A copy readable by its owner only, as the other copies of a job beside the print module: written
// as a new file and renamed over the name, so a kill leaves no half copy and a link is never followed.
bool CopiaPrivada(const QString& p_strOrigen, const QString& p_strDestino)
{
    // A link planted under the name stays as it is, and no copy is made.
    if (QFileInfo(win::NativePath(p_strDestino)).isSymLink())
        return false;
    QFile origen(win::NativePath(p_strOrigen));
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    return win::WriteFileInPlaceOf(
        win::NativePath(p_strDestino),
        [&](QFile& destino) {
            bool ok = true;
            while (ok && !origen.atEnd()) {
                const QByteArray trozo = origen.read(kTrozo);
                // An empty read before the end is an error, and without this test the loop would
                // repeat it endlessly. A short write also ends the copy as failed.
                ok = !trozo.isEmpty() && destino.write(trozo) == trozo.size();
            }
            return ok;
        },
        true);
}

QString Apertura(const QString& x)
{
    return QLatin1Char('<') + x + QLatin1Char('>');
}

QString Cierre(const QString& x)
{
    return QStringLiteral("</") + x + QLatin1Char('>');
}

// A value as the builder writes it: texts as they stand, anything else as CStr gives it.
QString TextoDe(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? v.toString() : vb::CStr(v);
}

// The leading number of a version text, rounded, as its last two digits.
QString DosCifras(const QString& texto)
{
    // The remainder keeps the last two digits: "7" gives "07" and "112" gives "12".
    return vb::FormatNumber(double(vb::CLng(vb::Val(texto)) % 100), QStringLiteral("00"));
}

// Closes a number opened for reading or copying, whatever state it is in.
void CerrarSiAbierto(int numero)
{
    if (numero > 0 && vb::IsOpen(numero))
        vb::IgnoreErrors([&] { vb::Close(numero); });
}

} // namespace

clsGestor_XML::clsGestor_XML()
    : strTZKNET(VUV_FIC::strComponerRuta(win::ProgramFolder(), QStringLiteral("TZKNET.TXT"))),
      m_colFormato(vb::Collection::New()), m_objFicTemporal(std::make_unique<Comun::clsFicTemporal>()),
      m_colDatosPDF(vb::Collection::New()), m_colFicherosImpresos(vb::Collection::New())
{
    // The file serves the object's whole life: AddDeclaracion appends to it, booGenerarFichero
    // copies it into the body and the destructor deletes it.
    m_strFicheroTrabajo = m_objFicTemporal->strCrear();
}

clsGestor_XML::~clsGestor_XML()
{
    // An exception leaving a destructor would end the program, hence the catch around the whole
    // clean-up.
    try {
        m_colFormato.reset();
        m_colDatosPDF.reset();
        m_colMAC_RP.reset();
        // Print files that booGenerarFichero did not consume are still listed here. The list has
        // to exist until they are deleted, so it is reset afterwards.
        BorrarFicherosImpresos();
        m_colFicherosImpresos.reset();
        VUV_FIC::booBorrarFichero(m_strFicheroTrabajo);
        m_objFicTemporal.reset();
    } catch (const std::exception&) {
    }
}

// ---- definitions ---------------------------------------------------------------------------------

bool clsGestor_XML::booCargarFormato(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla)
{
    // Replaced before the query, so a load that fails does not leave the definitions of an earlier
    // table in force.
    m_colFormato = vb::Collection::New();
    const vb::CollectionPtr filas = VUV_BAS::colConsultaDAO(p_Dtb, QStringLiteral("SELECT * FROM [") + p_strTabla +
                                                                       QStringLiteral("] ORDER BY [ORDEN]"));
    if (!filas) {
        Componente().MsgBox(QStringLiteral("Error al cargar el formato XML."), vb::vbCritical);
        return false;
    }
    const vb::ErrorHandler handler(QStringLiteral("booCargarFormato"));
    bool ok = true;
    QString actual;
    QString k;
    auto grupo = vb::Collection::New();
    auto guardar = [&] {
        // Stores the group under its type. The rows of one type must be consecutive in ORDEN: a
        // type that returns after another would be added under a key already present, which fails
        // and makes the load answer false. Rows with an empty type are not stored.
        if (!actual.isEmpty() && !Bloque(handler, [&] { m_colFormato->Add(vb::ToVariant(grupo), actual); }))
            ok = false;
    };
    for (const QVariant& v : *filas) {
        const vb::CollectionPtr fila = vb::ToCollection(v);
        // A type that cannot be read leaves k at the previous row's value, so the row joins the
        // group in progress while the load answers false.
        if (!Bloque(handler,
                    [&] { k = vb::UCase(vb::Trim(vb::Establecido(fila).ItemText(QStringLiteral("TIPO_REG")))); }))
            ok = false;
        // A new type closes the group in progress. guardar uses actual as the key, so it has to
        // run before actual takes the new type.
        if (k != actual) {
            guardar();
            grupo = vb::Collection::New();
            actual = k;
        }
        if (fila)
            AgregarElementoFormato(*fila, *grupo);
    }
    // The last group has no following row to close it.
    guardar();
    return ok;
}

void clsGestor_XML::AgregarElementoFormato(const vb::Collection& p_Fila, vb::Collection& p_colGrupo)
{
    const vb::ErrorHandler handler(QStringLiteral("Agregar Elemento Formato"));
    auto campo = std::make_shared<clsCampo_XML>();
    auto texto = [&](const char* columna) { return vb::Trim(p_Fila.ItemText(QString::fromLatin1(columna))); };
    // Each column is read in a step of its own, so one that is missing or unreadable leaves its
    // member at the default and the others are still read.
    auto paso = [&](const std::function<void()>& f) { Bloque(handler, f); };
    paso([&] { campo->strNombre = vb::UCase(texto("NOMBRE")); });
    paso([&] { campo->lngContador = FCC::lngPAN_MEM(texto("CONTADOR")); });
    paso([&] { campo->strVDefecto = texto("VALOR"); });
    paso([&] { campo->strObjeto = vb::UCase(texto("OBJETO")); });
    paso([&] { campo->strPropiedad = vb::UCase(texto("PROPIEDAD")); });
    paso([&] { campo->booTratable = FCC::booPAN_MEM(texto("TRATABLE")); });
    paso([&] { campo->booImprimible = FCC::booPAN_MEM(texto("IMPRIMIBLE")); });
    paso([&] { campo->strFTO_XML = vb::UCase(texto("TIPO_DATO")); });
    paso([&] { campo->lngLongitud = FCC::lngPAN_MEM(texto("LONGITUD")); });
    paso([&] { campo->strTabla = vb::UCase(texto("TABLA")); });
    paso([&] { campo->strFormatoNombre = vb::UCase(texto("FTO")); });
    paso([&] { campo->booBiling = vb::UCase(texto("BILING")) == QLatin1String("S"); });
    // The opposite default to BILING, which needs an "S": anything but "N", even an empty text,
    // makes the field generable. If the column cannot be read the member stays false and
    // booGenerarSeccion leaves the field out.
    paso([&] { campo->booGenerable = vb::UCase(texto("GENERABLE")) != QLatin1String("N"); });
    paso([&] { p_colGrupo.Add(vb::ToVariant(vb::ObjectPtr(campo))); });
}

void clsGestor_XML::AgregarCampo(vb::Collection& p_colSecciones, const std::shared_ptr<clsCampo_XML>& p_Campo)
{
    try {
        // Sections keep the order in which their first field arrives. With A without a table, B of
        // table T1 and C without a table, SEC_COMUN gets A and C and SEC_COMUN_T1 gets B, so the
        // lines come out as A, C, B.
        const QString clave =
            p_Campo->booCampoTabla() ? kSeccionComun + QLatin1Char('_') + p_Campo->strTabla : kSeccionComun;
        if (!p_colSecciones.Contains(clave)) {
            auto seccion = vb::Collection::New();
            seccion->Add(clave, QStringLiteral("SECCION"));
            seccion->Add(p_Campo->strTabla, QStringLiteral("TABLA"));
            seccion->Add(vb::ToVariant(vb::Collection::New()), QStringLiteral("CAMPOS"));
            p_colSecciones.Add(vb::ToVariant(seccion), clave);
        }
        p_colSecciones.ItemCollection(clave)
            ->ItemCollection(QStringLiteral("CAMPOS"))
            ->Add(vb::ToVariant(vb::ObjectPtr(p_Campo)));
    } catch (const std::exception&) {
    }
}

// ---- declarations --------------------------------------------------------------------------------

void clsGestor_XML::AddDeclaracion(const vb::CollectionPtr& p_Datos, const vb::CollectionPtr& p_colDatosTablas,
                                   const vb::CollectionPtr& p_colPDF, bool p_booPresentador,
                                   const QString& p_strFicheroCoordenadas, int32_t p_lngComienzo)
{
    const vb::ErrorHandler handler(QStringLiteral("Añadir declaración"));
    // Reset so that the test after the writes speaks of this declaration alone.
    m_booFalloEscritura = false;
    int fichero = 0;
    if (AbrirFichero(m_strFicheroTrabajo, fichero)) {
        Bloque(handler, [&] {
            // One more than those already queued, so the NAME of DECLAR matches the NAME of the
            // REG that booGenerarFichero writes under DATOS for the same declaration.
            const int k = m_colDatosPDF->Count() + 1;
            EscribirLinea(fichero, QStringLiteral("<DECLAR NAME='") + QString::number(k) + QStringLiteral("'>"));
            EscribirSeccion(QStringLiteral("RI"), fichero, p_Datos, nullptr, true, QString(), 1);
            // Unlike RI, this section may have table rows; p_lngComienzo is the number its first
            // row takes in the field names.
            EscribirSeccion(strNomRegistroP, fichero, p_Datos, p_colDatosTablas, false, QString(), p_lngComienzo);
            EscribirLinea(fichero, QStringLiteral("</DECLAR>"));
        });
        CerrarFichero(fichero);
    }
    // booGenerarFichero resets m_booFalloEscritura, so a failure here needs a flag that outlives
    // that reset. Otherwise a filing could go out without part of a declaration.
    if (m_booFalloEscritura)
        m_booFalloTrabajo = true;
    // Done even when the write failed, which keeps the lists in step with the declarations added.
    // From here on the print file belongs to this object, which deletes it after use or on
    // destruction.
    Bloque(handler, [&] {
        m_colDatosPDF->Add(vb::ToVariant(p_colPDF));
        AgregarMAC_RP(p_booPresentador, p_Datos);
        m_colFicherosImpresos->Add(p_strFicheroCoordenadas);
    });
}

void clsGestor_XML::AgregarMAC_RP(bool p_booPresentador, const vb::CollectionPtr& p_Datos)
{
    Bloque(vb::ErrorHandler(QStringLiteral("AgregarMAC_RP")), [&] {
        // Created at the first use: colObtenerMAC_RP takes a null collection to mean that nothing
        // was added.
        if (!m_colMAC_RP) {
            m_colMAC_RP = vb::Collection::New();
            m_colMAC_RP->Add(vb::ToVariant(vb::Collection::New()), kPresentador);
            m_colMAC_RP->Add(vb::ToVariant(vb::Collection::New()), kDeclarantes);
        }
        m_colMAC_RP->ItemCollection(p_booPresentador ? kPresentador : kDeclarantes)->Add(vb::ToVariant(p_Datos));
    });
}

vb::CollectionPtr clsGestor_XML::colObtenerMAC_RP(bool p_booPresentador, int32_t p_lngDeclarante)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("colObtenerMAC_RP")), vb::CollectionPtr(), [&] {
        if (!m_colMAC_RP) {
            Componente().MsgBox(QStringLiteral("No se ha agregado ningún MAC_RP al objeto"), vb::vbOKOnly);
            return vb::CollectionPtr();
        }
        const vb::CollectionPtr lista = m_colMAC_RP->ItemCollection(p_booPresentador ? kPresentador : kDeclarantes);
        // For the presenter position 1 is read and p_lngDeclarante is ignored. Positions start at
        // 1; zero, a negative number or one past the count gives the box and a null result.
        const int32_t indice = p_booPresentador ? 1 : p_lngDeclarante;
        if (indice > 0 && indice <= lista->Count())
            return lista->ItemCollection(indice);
        Componente().MsgBox(QStringLiteral("No se encuentra el MAC_RC número ") + QString::number(indice) +
                                QStringLiteral(". (Número de MAC_RP cargados= ") + QString::number(lista->Count()) +
                                QStringLiteral(" )."),
                            vb::vbExclamation);
        return vb::CollectionPtr();
    });
}

// ---- sections --------------------------------------------------------------------------------------

void clsGestor_XML::EscribirSeccion(const QString& p_strGrupo, int p_intFichero, const vb::CollectionPtr& p_Datos,
                                    const vb::CollectionPtr& p_colDatosTablas, bool p_booFormaSimple,
                                    const QString& p_strValorExtra, int32_t p_lngComienzo)
{
    Bloque(vb::ErrorHandler(QStringLiteral("Escribir sección")), [&] {
        QStringList lineas;
        // The lines are gathered before the opening tag is written, so an exception while
        // generating them leaves no tag without its closing one.
        booGenerarSeccion(p_strGrupo, p_Datos, p_colDatosTablas, p_booFormaSimple, p_strValorExtra, p_lngComienzo,
                          lineas);
        // The group name chooses the definitions and may carry a suffix: a group "RP2" is looked
        // up under that name but written with the tag RP.
        const QString etiqueta = p_strGrupo.startsWith(QLatin1String("RP")) ? QStringLiteral("RP") : p_strGrupo;
        EscribirLinea(p_intFichero, Apertura(etiqueta));
        for (const QString& linea : lineas)
            EscribirLinea(p_intFichero, linea);
        EscribirLinea(p_intFichero, Cierre(etiqueta));
    });
}

bool clsGestor_XML::booGenerarSeccion(const QString& p_strGrupo, const vb::CollectionPtr& p_Datos,
                                      const vb::CollectionPtr& p_colDatosTablas, bool p_booFormaSimple,
                                      const QString& p_strValorExtra, int32_t p_lngComienzo, QStringList& p_Lineas)
{
    const vb::ErrorHandler handler(QStringLiteral("Generar sección"));
    vb::CollectionPtr grupo;
    // A group that the format does not have gives no lines, and EscribirSeccion then writes just
    // the opening and closing tags.
    if (!Bloque(handler, [&] { grupo = vb::Establecido(m_colFormato).ItemCollection(p_strGrupo); }) || !grupo)
        return true;

    vb::Collection secciones;
    for (const QVariant& v : *grupo)
        if (const auto campo = vb::ToObjectAs<clsCampo_XML>(v))
            AgregarCampo(secciones, campo);

    for (const QVariant& s : secciones) {
        const vb::CollectionPtr seccion = vb::ToCollection(s);
        const QString tabla = seccion->ItemText(QStringLiteral("TABLA"));
        const vb::CollectionPtr campos = seccion->ItemCollection(QStringLiteral("CAMPOS"));
        const bool comun = seccion->ItemText(QStringLiteral("SECCION")) == kSeccionComun;
        vb::CollectionPtr filas;
        // Common fields are written once, from p_Datos, and those of a table once for each of its
        // rows. A table with no rows gives no lines, while one that was not supplied gives a box
        // and its section is skipped.
        int32_t numFilas = 1;
        if (!comun) {
            if (p_colDatosTablas && p_colDatosTablas->Contains(tabla))
                filas = p_colDatosTablas->ItemCollection(tabla);
            if (!filas) {
                Componente().MsgBox(QStringLiteral("No se pudo recuperar la lista de datos de la tabla '") + tabla +
                                        QStringLiteral("'."),
                                    vb::vbCritical);
                continue;
            }
            numFilas = filas->Count();
        }
        for (int32_t i = 1; i <= numFilas; ++i) {
            vb::CollectionPtr fila = p_Datos;
            // A row that cannot be read is passed over. The rows after it keep their numbers,
            // since these come from i and not from a count of lines written.
            if (!comun && !Bloque(handler, [&] { fila = filas->ItemCollection(i); }))
                continue;
            for (const QVariant& c : *campos) {
                const auto campo = vb::ToObjectAs<clsCampo_XML>(c);
                if (!campo || !campo->booGenerable)
                    continue;
                Bloque(handler, [&] {
                    QString nombre = campo->strNombre;
                    if (!comun) {
                        // The row number becomes part of the name. With p_lngComienzo 11, row 3 is
                        // 3 + 11 - 1 = 13: a field X with the format "000" becomes X013, and
                        // without a format X13.
                        const int32_t r = i + p_lngComienzo - 1;
                        nombre += campo->strFormatoNombre.isEmpty()
                                      ? QString::number(r)
                                      : vb::FormatNumber(double(r), campo->strFormatoNombre);
                    }
                    QString valor;
                    // The order of the tests decides. A default of "V" gives an empty value and
                    // any other default is written as it stands; only a field without one reaches
                    // the special names, and after them the data.
                    if (vb::Trim(campo->strVDefecto) == QLatin1String("V")) {
                    } else if (!vb::Trim(campo->strVDefecto).isEmpty()) {
                        valor = campo->strVDefecto;
                    } else if (campo->strNombre == QLatin1String("FCREAC")) {
                        valor = vb::FormatDate(vb::Now().date(), QStringLiteral("YYYYMMDD"));
                    } else if (campo->strNombre == QLatin1String("HCREAC")) {
                        valor = vb::FormatTime(vb::Now().time(), QStringLiteral("HHMMSS"));
                    } else if (campo->strNombre == QLatin1String("HASH") ||
                               campo->strNombre == QLatin1String("VERSION")) {
                        // The caller supplies this value: booGenerarFichero passes the version
                        // with R0 and booCrearFicNet the digest with RC. AddDeclaracion passes an
                        // empty text.
                        valor = p_strValorExtra;
                    } else if (!booObtenerValorMAC(fila, campo->lngContador, valor) && !booDesarrollo) {
                        // booDesarrollo silences only the box. With or without it the line is
                        // still written, with an empty value.
                        Componente().MsgBox(QStringLiteral("Elemento no tratado:") + nombre, vb::vbExclamation,
                                            QStringLiteral("Generar Sección"));
                    }
                    p_Lineas << FormarLineaXML(nombre, valor, p_booFormaSimple, campo->booImprimible,
                                               campo->booTratable);
                });
            }
        }
    }
    return true;
}

QString clsGestor_XML::FormarLineaXML(const QString& p_strNombre, const QString& p_strValor, bool p_booFormaSimple,
                                      bool p_booImprimible, bool p_booTratable)
{
    // A value made of blanks alone counts as empty, and its blanks are not written.
    const bool vacio = vb::Trim(p_strValor).isEmpty();
    if (p_booFormaSimple)
        return vacio ? QLatin1Char('<') + p_strNombre + QStringLiteral(" />")
                     : Apertura(p_strNombre) + p_strValor + Cierre(p_strNombre);
    // A field X that is printable but not treatable, with the value 12, gives a CMP element with
    // ID='X' IMP='S' PRC='N' and 12 inside. The simple form would give an element X holding 12,
    // without the two flags.
    const QString inicio = QStringLiteral("<CMP ID='") + p_strNombre + QStringLiteral("' IMP='") +
                           (p_booImprimible ? QLatin1Char('S') : QLatin1Char('N')) + QStringLiteral("' PRC='") +
                           (p_booTratable ? QLatin1Char('S') : QLatin1Char('N')) + QLatin1Char('\'');
    return vacio ? inicio + QStringLiteral(" />") : inicio + QLatin1Char('>') + p_strValor + QStringLiteral("</CMP>");
}

bool clsGestor_XML::booObtenerValorMAC(const vb::CollectionPtr& p_Datos, int32_t p_lngContador, QString& p_strValor)
{
    p_strValor.clear();
    // Counter 12 is looked up as "K_12". False means that there is no such entry or no data at
    // all; an entry with an empty value answers true, though p_strValor is empty in each of these
    // cases.
    const QString clave = QStringLiteral("K_") + QString::number(p_lngContador);
    if (!p_Datos || !p_Datos->Contains(clave))
        return false;
    p_strValor = TextoDe(p_Datos->Item(clave));
    return true;
}

// ---- the filing file -------------------------------------------------------------------------------

bool clsGestor_XML::booGenerarFichero(const QString& p_strFichero, const vb::CollectionPtr& p_colDatos,
                                      bool p_booGenerarUnRegPorPag, int32_t p_lngNumDeclaraciones,
                                      const QString& p_strMajor, const QString& p_strMinor,
                                      const QString& p_strRevision, bool p_booComprimir)
{
    const vb::ErrorHandler handler(QStringLiteral("Generar fichero"));
    bool ok = true;
    m_booFalloEscritura = false;
    const int32_t n = m_colDatosPDF->Count();
    // Over the limit nothing is built. An output left under the same name by an earlier run is
    // removed too, so it cannot be taken for this one; exactly lngMaxDeclaraciones is still
    // accepted.
    if (n > lngMaxDeclaraciones) {
        strCodigoError = QStringLiteral("E1");
        VUV_FIC::booBorrarFichero(m_strFicheroTrabajo);
        VUV_FIC::booBorrarFichero(p_strFichero);
        return false;
    }

    // The body needs a file of its own because its heading goes before the declarations, which are
    // already in the work file.
    const QString cuerpo = Comun::clsFicTemporal().strCrear();
    bool concatenado = false;
    int fichero = 0;
    if (AbrirFichero(cuerpo, fichero)) {
        if (!Bloque(handler, [&] {
                // Two digits for each part, joined: 1, 2 and 15 give "010215".
                const QString version = DosCifras(p_strMajor) + DosCifras(p_strMinor) + DosCifras(p_strRevision);
                EscribirSeccion(QStringLiteral("R0"), fichero, p_colDatos, nullptr, true, version, 1);
                EscribirLinea(fichero, QStringLiteral("<RD NUMERO='") + QString::number(n) + QStringLiteral("'>"));
            }))
            ok = false;
        // Closed before the join, which opens the same file by its name, and opened again below to
        // append the rest.
        CerrarFichero(fichero);
        concatenado = booConcatenarFicheros(cuerpo, m_strFicheroTrabajo);
    }
    if (concatenado && AbrirFichero(cuerpo, fichero)) {
        if (!Bloque(handler, [&] {
                EscribirLinea(fichero, QStringLiteral("</RD>"));
                EscribirLinea(fichero, QStringLiteral("<DATOS>"));
                for (int32_t i = 1; i <= n; ++i) {
                    EscribirLinea(fichero, QStringLiteral("<REG NAME='") + QString::number(i) + QStringLiteral("'>"));
                    const vb::Collection& lineas = vb::Establecido(m_colDatosPDF->ItemCollection(i));
                    for (int j = 1; j <= lineas.Count(); ++j)
                        EscribirLinea(fichero, QStringLiteral("<SUBREG ORDEN='") + QString::number(j) +
                                                   QStringLiteral("'>") + TextoDe(lineas.Item(j)) +
                                                   QStringLiteral("</SUBREG>"));
                    EscribirLinea(fichero, QStringLiteral("</REG>"));
                }
                EscribirLinea(fichero, QStringLiteral("</DATOS>"), !p_strFichero.isEmpty());
            }))
            ok = false;
        // AddDeclaracion queues one name for each declaration, so another count than the caller's
        // means the two disagree. As ok is then false, the print block below is left out.
        if (m_colFicherosImpresos->Count() != p_lngNumDeclaraciones) {
            ok = false;
            strCodigoError = QStringLiteral("E3");
        }
        // After an earlier failure the print files are not read here; they stay listed and the
        // destructor deletes them.
        if (m_colFicherosImpresos->Count() > 0 && ok) {
            if (!Bloque(handler, [&] {
                    EscribirLinea(fichero, QStringLiteral("<IMPRESOS>"));
                    for (int i = 1; i <= m_colFicherosImpresos->Count(); ++i) {
                        const QString impresos = m_colFicherosImpresos->ItemText(i);
                        // A blank name is passed over without an error, but it still takes up its
                        // position i. One bad print file does not stop the others from being
                        // added.
                        if (!vb::Trim(impresos).isEmpty() &&
                            !booAgregarInfoImpresos(fichero, impresos, i, p_booGenerarUnRegPorPag))
                            ok = false;
                    }
                    // Written without a line break: booCrearFicNet adds the break when it closes
                    // the envelope, outside the bytes that the MD5 covers.
                    EscribirLinea(fichero, QStringLiteral("</IMPRESOS>"), false);
                }))
                ok = false;
            BorrarFicherosImpresos();
        }
        CerrarFichero(fichero);
    }
    // A declaration or a line missing from the body would be filed without a word.
    if (!concatenado || m_booFalloEscritura || m_booFalloTrabajo)
        ok = false;
    // Runs even when ok is already false, provided the body was joined; the output it makes is
    // then deleted below. It resets m_booFalloEscritura while it works, so the flag is read before
    // this call.
    if (concatenado && !booCrearFicNet(cuerpo, p_strFichero, p_booComprimir))
        ok = false;
    VUV_FIC::booBorrarFichero(cuerpo);
    // A filing that failed leaves no file behind that could be taken for it.
    if (!ok)
        VUV_FIC::booBorrarFichero(p_strFichero);
    return ok;
}

bool clsGestor_XML::booAgregarInfoImpresos(int p_intFichero, const QString& p_strFichero, int32_t p_intIndice,
                                           bool p_booGenerarUnRegPorPag)
{
    if (!VUV_FIC::booExisteFichero(p_strFichero)) {
        Componente().MsgBox(QStringLiteral("Error al agregar la generación de información de los impresos al fichero "
                                           "XML: No se encuentra '") +
                                p_strFichero + QStringLiteral("'."),
                            vb::vbCritical);
        return false;
    }
    const vb::ErrorHandler handler(QStringLiteral("booAgregarInfoImpresos"));
    bool ok = true;
    int lector = 0;
    bool visto = false;
    // The REG number is a 16-bit whole number.
    int16_t i = p_booGenerarUnRegPorPag ? int16_t(1) : vb::CInt(double(p_intIndice));
    std::optional<QString> grupoAnterior; // none: no REG is open
    QString documento;
    int32_t j = 0;
    if (!Bloque(handler, [&] {
            lector = vb::FreeFile();
            vb::Open(p_strFichero, vb::FileMode::Input, lector);
            while (!vb::Eof(lector)) {
                const QString registro = vb::LineInput(lector);
                QString tipo;
                QString resto;
                if (!B_FUN_IMAGEN::booDescomponerRegistroImpresion(registro, tipo, resto)) {
                    Componente().MsgBox(QStringLiteral("Error al descomponer el registro '") + registro +
                                            QStringLiteral("'."),
                                        vb::vbCritical);
                    ok = false;
                    break;
                }
                QStringList pendientes;
                if (tipo == QLatin1String("DOC")) {
                    // A DOC record is held back instead of being written here: it goes out as the
                    // first SUBREG of each REG opened after it.
                    documento = registro;
                    visto = true;
                } else if (tipo == QLatin1String("PAG")) {
                    visto = true;
                    const vb::CollectionPtr propiedades = B_FUN_IMAGEN::colObtenerValoresRegistro(resto);
                    if (!propiedades) {
                        Componente().MsgBox(QStringLiteral("Error en el fichero de impresos: No se pudieron obtener "
                                                           "los valores '") +
                                                resto + QStringLiteral("'."),
                                            vb::vbCritical);
                        ok = false;
                        break;
                    }
                    // With one REG per page the group is the running number i, which grows with
                    // each REG, so a page always differs from the one before. Otherwise pages stay
                    // together while GRUPO is the same after trimming and upper-casing: "A", "a",
                    // "B" give two REG.
                    const QString grupo = p_booGenerarUnRegPorPag ? QString::number(i)
                                                                  : vb::UCase(vb::Trim(B_FUN_IMAGEN::strPropiedadObjeto(
                                                                        *propiedades, QStringLiteral("GRUPO"))));
                    // An optional without a value differs from any text, so the first page opens a
                    // REG even when its GRUPO is empty, and no closing tag is written before it.
                    if (grupoAnterior != grupo) {
                        if (grupoAnterior)
                            EscribirLinea(p_intFichero, QStringLiteral("</REG>"));
                        EscribirLinea(p_intFichero,
                                      QStringLiteral("<REG NAME='") + QString::number(i) + QStringLiteral("'>"));
                        grupoAnterior = grupo;
                        // Raised before the increment, whose result would not fit in 16 bits.
                        // Bloque catches it and the method answers false.
                        if (i == INT16_MAX)
                            vb::Raise(vb::errOverflow);
                        ++i;
                        // SUBREG numbers start again in each REG: the DOC record takes 1, the page
                        // 2, and records that follow go on from 3.
                        j = 0;
                        pendientes << documento;
                    }
                    pendientes << registro;
                } else {
                    pendientes << registro;
                }
                for (const QString& linea : pendientes)
                    EscribirLinea(p_intFichero, QStringLiteral("<SUBREG ORDEN='") + QString::number(++j) +
                                                    QStringLiteral("'>") + linea + QStringLiteral("</SUBREG>"));
            }
        }))
        ok = false;
    // Also reached when a break or an exception ended the reading early, so the reader does not
    // stay open.
    CerrarSiAbierto(lector);
    EscribirLinea(p_intFichero, QStringLiteral("</REG>"));
    // True when the reading met neither a DOC nor a PAG record, as in an empty file; the filing is
    // then refused with E3.
    if (!visto) {
        ok = false;
        strCodigoError = QStringLiteral("E3");
    }
    return ok;
}

bool clsGestor_XML::booCrearFicNet(const QString& p_strFic, const QString& p_strFicNet, bool p_booComprimir)
{
    const vb::ErrorHandler handler(QStringLiteral("Crear fichero"));
    // The earlier value is set aside so that ok reflects only the writes of this envelope. Each
    // return below puts an earlier failure back.
    const bool falloAnterior = m_booFalloEscritura;
    m_booFalloEscritura = false;
    bool ok = true;

    QString digest;
    {
        // The digest is taken from the finished body and written in the RC section ahead of it. A
        // change to the body after this point would make the two disagree.
        DKLIB_VAZO::clsTzkMD5 sello;
        sello.booUtilizarTemporal = true;
        if (sello.booCodificarFichero(p_strFic))
            digest = sello.strMD5();
        else
            Componente().MsgBox(QStringLiteral("Error al generar el MD5"), vb::vbCritical,
                                QStringLiteral("Generar fichero"));
        sello.DestruirFicheroTemporal();
    }
    // Without a digest no envelope is started, and nothing has been written yet that would need
    // deleting.
    if (digest.isEmpty()) {
        m_booFalloEscritura = falloAnterior;
        return false;
    }

    const QString nombre = VUV_FIC::strExtraerNombreFichero(p_strFicNet);
    const QString temporal = VUV_FIC::strDirectorioTemporal();
    if (temporal.isEmpty()) {
        // Without the private temporary folder the envelope has no place: never a name of the
        // current folder.
        Bloque(handler, [] { vb::Raise(vb::errPathNotFound); });
        m_booFalloEscritura = falloAnterior;
        return false;
    }
    // The extension is kept as part of the name, so outputs that differ only in their extension do
    // not share an envelope.
    const QString sobre = temporal + VUV_FIC::strNombreSinExtension(p_strFicNet) + QLatin1Char('_') +
                          VUV_FIC::strExtraerExtension(nombre) + QStringLiteral(".tmp");
    int fichero = 0;
    // The envelope is made anew: one left over by an earlier run must not be appended to.
    if (!AbrirFichero(sobre, fichero, true)) {
        m_booFalloEscritura = falloAnterior;
        return false;
    }
    if (!Bloque(handler, [&] {
            EscribirLinea(fichero, QStringLiteral("<ENVIO>"));
            EscribirSeccion(QStringLiteral("RC"), fichero, nullptr, nullptr, true, digest, 1);
        }))
        ok = false;
    // Closed here because the join opens the envelope again by its name.
    CerrarFichero(fichero);
    if (!booConcatenarFicheros(sobre, p_strFic)) {
        VUV_FIC::booBorrarFichero(sobre);
        m_booFalloEscritura = falloAnterior;
        return false;
    }
    if (AbrirFichero(sobre, fichero)) {
        // The empty text only ends the body's last line, so that the closing tag stands on a line
        // of its own.
        EscribirLinea(fichero, QString());
        EscribirLinea(fichero, QStringLiteral("</ENVIO>"));
        CerrarFichero(fichero);
    }
    // This covers the reopening as well: AbrirFichero sets the flag when it fails, so an envelope
    // without its closing tag does not pass as good.
    if (m_booFalloEscritura)
        ok = false;

    // The plain copy's failure is passed over: the filing file is what the job delivers.
    CopiaPrivada(sobre, strTZKNET);
    // The envelope is the source of the zip and of the plain copy alike, so it can be deleted only
    // after this step.
    if (p_booComprimir) {
        DKLIB_VAZO::clsCompresorZip zip;
        zip.AddFile(win::NativePath(sobre));
        if (!zip.booComprimir(win::NativePath(p_strFicNet))) {
            Componente().MsgBox(QStringLiteral("Error al comprimir fichero"), vb::vbCritical,
                                QStringLiteral("Crear Fichero"));
            ok = false;
        }
    } else if (!CopiarFichero(sobre, p_strFicNet)) {
        ok = false;
    }
    VUV_FIC::booBorrarFichero(sobre);

    // The file itself is looked at, since CopiarFichero shows nothing when it fails: here the user
    // is told that no file came out. The limit applies to what is delivered, so to the compressed
    // size when p_booComprimir is set. A file of exactly lngMaxTamaño passes; a larger one is
    // deleted with E2.
    const QFileInfo salida(win::NativePath(vb::Trim(p_strFicNet)));
    if (!salida.isFile()) {
        Componente().MsgBox(vb::RuntimeError::StandardDescription(vb::errFileNotFound), vb::vbExclamation,
                            QStringLiteral("Crear fichero"));
        ok = false;
    } else if (salida.size() > lngMaxTamaño) {
        strCodigoError = QStringLiteral("E2");
        VUV_FIC::booBorrarFichero(p_strFicNet);
        ok = false;
    }
    m_booFalloEscritura = m_booFalloEscritura || falloAnterior;
    return ok;
}

// ---- file primitives -------------------------------------------------------------------------------

bool clsGestor_XML::AbrirFichero(const QString& p_strFichero, int& p_intFichero, bool p_booNuevo)
{
    // The caller's number stays 0 until the file is really open. A failure also sets the write
    // flag, so callers that merely skip their block still leave a trace of it.
    p_intFichero = 0;
    int numero = 0;
    const bool ok = Bloque(vb::ErrorHandler(QStringLiteral("Abrir fichero")), [&] {
        numero = vb::FreeFile();
        // Append lets the work file, the body and the envelope grow over several openings;
        // p_booNuevo starts from an empty file instead.
        vb::Open(p_strFichero, p_booNuevo ? vb::FileMode::Output : vb::FileMode::Append, numero);
    });
    if (!ok) {
        m_booFalloEscritura = true;
        return false;
    }
    p_intFichero = numero;
    return true;
}

void clsGestor_XML::EscribirLinea(int p_intFichero, const QString& p_strTexto, bool p_booSalto)
{
    // A failed write reaches the caller neither as an exception nor as an answer: only the flag
    // records it. Whoever writes a stage has to read the flag afterwards, before another stage
    // resets it.
    if (!Bloque(vb::ErrorHandler(QStringLiteral("Escribir linea")), [&] {
            if (p_booSalto)
                vb::PrintLine(p_intFichero, p_strTexto);
            else
                vb::PrintText(p_intFichero, p_strTexto);
        }))
        m_booFalloEscritura = true;
}

void clsGestor_XML::CerrarFichero(int p_intFichero)
{
    Bloque(vb::ErrorHandler(QStringLiteral("Cerrar fichero")), [&] { vb::Close(p_intFichero); });
}

bool clsGestor_XML::booConcatenarFicheros(const QString& p_strDestino, const QString& p_strOrigen)
{
    int origen = 0;
    int destino = 0;
    const bool ok = Bloque(vb::ErrorHandler(QStringLiteral("Concatenar Ficheros")), [&] {
        origen = vb::FreeFile();
        vb::Open(p_strOrigen, vb::FileMode::Input, origen);
        destino = vb::FreeFile();
        vb::Open(p_strDestino, vb::FileMode::Append, destino);
        // Copied as bytes in pieces of 64 KB, so nothing is converted and a large file is not held
        // whole in memory. A failure midway leaves the part already appended, which is why both
        // callers delete the destination in that case.
        while (!vb::Eof(origen))
            vb::PrintBytes(destino, vb::InputBytes(origen, kTrozo));
    });
    CerrarSiAbierto(origen);
    CerrarSiAbierto(destino);
    return ok;
}

bool clsGestor_XML::CopiarFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    int origen = 0;
    int destino = 0;
    bool ok = true;
    // A plain try instead of Bloque: a failure shows no box and is told by the answer alone. The
    // Output mode replaces what the destination held, where booConcatenarFicheros adds to it.
    try {
        origen = vb::FreeFile();
        vb::Open(p_strOrigen, vb::FileMode::Input, origen);
        destino = vb::FreeFile();
        vb::Open(p_strDestino, vb::FileMode::Output, destino);
        while (!vb::Eof(origen))
            vb::PrintBytes(destino, vb::InputBytes(origen, kTrozo));
    } catch (const std::exception&) {
        ok = false;
    }
    CerrarSiAbierto(origen);
    CerrarSiAbierto(destino);
    return ok;
}

void clsGestor_XML::BorrarFicherosImpresos()
{
    // The first entry is taken each time, as Remove moves the others up. The list ends empty, so
    // the destructor's call after a completed filing finds nothing to do. An entry goes even if
    // the deletion answers false, or the loop would not end.
    while (m_colFicherosImpresos && m_colFicherosImpresos->Count() > 0) {
        VUV_FIC::booBorrarFichero(m_colFicherosImpresos->ItemText(1));
        m_colFicherosImpresos->Remove(1);
    }
}

} // namespace DKPRN_GXML
