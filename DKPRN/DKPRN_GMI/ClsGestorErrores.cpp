/*
 * Collects the errors, warnings and messages of a run and writes them as fixed-format records to
 * the error file. booInicializar loads the record format and has to come before any writing.
 * Entries then take one of two ways: the booActualizar methods count them by type against the
 * limits and add them to a collection or to the file held open by booAbrirFicErrores, while the
 * booGrabar methods open the file, append and close it again without counting. Both ways of
 * writing meet in booEscribirEntrada, which splits long descriptions over several records.
 */
#include "DKPRN_GMI/ClsGestorErrores.h"

#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "DKPRN_GMI/Componente.h"
#include "DKPRN_GMI/clsManejadorFichero.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"

namespace DKPRN_GMI {

namespace {

const QString kFormato = QStringLiteral("ERROR");
const QString kTituloGrabar = QStringLiteral("Grabar Error");

// True when the count is past a limit that is 1 or more.
bool booSuperado(int32_t p_lngMaximo, int32_t p_lngCuenta)
{
    // A limit of 0 or less means no limit. The comparison is strict and booAdmitir makes it before
    // counting: with a limit of 2, entries that find a count of 0, 1 or 2 pass, and the one that
    // finds 3 is refused.
    return p_lngMaximo >= 1 && p_lngCuenta > p_lngMaximo;
}

} // namespace

ClsGestorErrores::ClsGestorErrores()
    : objProcesador(std::make_unique<DKLIB_VURU::clsProcesadorFicheros>(DKLIB_VURU::ComponenteDKPRN_VURU())),
      objFichero(std::make_unique<clsManejadorFichero>())
{
}

// Defined here because destroying the two unique_ptr members needs their complete classes, which
// this source includes.
ClsGestorErrores::~ClsGestorErrores() = default;

bool ClsGestorErrores::booInicializar(const dao::DatabasePtr& p_Dtb, const QString& p_strTablaFtoFicErrores)
{
    return vb::Trap(Componente(), QStringLiteral("Formato De Errores"), false, [&] {
        m_lngErroresGraves = 0;
        return objProcesador->booFormatos_Cargar(p_Dtb, p_strTablaFtoFicErrores);
    });
}

bool ClsGestorErrores::booDemasiadosAvisos() const
{
    return booSuperado(lngNumMaximoAvisos, m_lngAvisos);
}

bool ClsGestorErrores::booDemasiadosErroresGraves() const
{
    return booSuperado(lngNumMaximoErrores, m_lngErroresGraves);
}

bool ClsGestorErrores::booDemasiadosMensajes() const
{
    return booSuperado(lngNumMaximoMensajes, m_lngMensajes);
}

bool ClsGestorErrores::booAdmitir(const QString& p_strTipo)
{
    // Blanks around the type and its case do not matter: " grv " counts as GRV.
    const QString tipo = vb::Trim(vb::UCase(p_strTipo));
    const auto admitir = [](bool p_booDemasiados, int32_t& p_lngCuenta) {
        // A refused entry leaves the count alone, so the count stops growing once its type is shut
        // out.
        if (p_booDemasiados)
            return false;
        ++p_lngCuenta;
        return true;
    };
    if (tipo == QLatin1String("GRAVE") || tipo == QLatin1String("GRV"))
        return admitir(booDemasiadosErroresGraves(), m_lngErroresGraves);
    if (tipo == QLatin1String("AVISO") || tipo == QLatin1String("AVI"))
        return admitir(booDemasiadosAvisos(), m_lngAvisos);
    if (tipo == QLatin1String("MENSAJE") || tipo == QLatin1String("MEN"))
        return admitir(booDemasiadosMensajes(), m_lngMensajes);
    // Any other type, an empty one included, is admitted without being counted.
    return true;
}

vb::CollectionPtr ClsGestorErrores::colEntrada(int32_t p_lngNumeroDeclaracion, const QString& p_strCodigo,
                                               const QString& p_strTipo, const QString& p_strDescripcion,
                                               const QString& p_strReferencia)
{
    // booEscribirEntrada reads these values back by key, so a key renamed here has to be renamed
    // there too.
    vb::CollectionPtr entrada = vb::Collection::New();
    entrada->Add(p_lngNumeroDeclaracion, QStringLiteral("CORRELATIVO"));
    entrada->Add(p_strCodigo, QStringLiteral("CODIGO"));
    entrada->Add(p_strTipo, QStringLiteral("TIPO"));
    entrada->Add(p_strDescripcion, QStringLiteral("DESCRIPCION"));
    entrada->Add(p_strReferencia, QStringLiteral("REFERENCIA"));
    return entrada;
}

QStringList ClsGestorErrores::colDescomponerDescripcion(const QString& p_strDescripcion) const
{
    // The width comes from the loaded ERROR format, so changing the format table changes where
    // descriptions are split.
    const int32_t lngLongitud =
        objProcesador->lngLongitudCampo(kFormato, QString(), QStringLiteral("DESCRIPCION_ERROR"));
    QStringList piezas;
    QString resto = p_strDescripcion;
    // An empty description gives no pieces at all, and booEscribirEntrada then writes no record
    // and still returns True.
    while (!resto.isEmpty()) {
        if (resto.size() <= lngLongitud) {
            piezas << resto;
            break;
        }
        // The last blank among characters 2 to L + 1 ends the piece and begins the rest.
        const qsizetype blanco = resto.left(qsizetype(lngLongitud) + 1).lastIndexOf(QLatin1Char(' '));
        // A blank at position 0 is not used, since cutting there would give an empty piece and
        // never shorten the rest; the minimum of 1 prevents the same endless loop for a width of
        // 0. With a width of 10, "ERROR EN CAMPO" has its last usable blank at position 8 and
        // splits into "ERROR EN" and " CAMPO", the blank staying with the rest.
        const qsizetype corte = blanco >= 1 ? blanco : qMax<qsizetype>(lngLongitud, 1);
        piezas << resto.left(corte);
        resto = resto.mid(corte);
    }
    return piezas;
}

bool ClsGestorErrores::booEscribirEntrada(int p_intNumFile, const vb::Collection& p_Entrada)
{
    // Failure arrives in two ways: an error caught by the trap, or a write that reports False,
    // which can leave the lambda only through this variable.
    bool booCorrecto = true;
    if (!vb::Trap(Componente(), QStringLiteral("Escribir Fichero Errores"), [&] {
            const int32_t lngCorrelativo = vb::CLng(p_Entrada.Item(QStringLiteral("CORRELATIVO")));
            QString strCodigo = p_Entrada.ItemText(QStringLiteral("CODIGO"));
            QString strTipo = p_Entrada.ItemText(QStringLiteral("TIPO"));
            const QString strDescripcion = p_Entrada.ItemText(QStringLiteral("DESCRIPCION"));
            const QString strReferencia = p_Entrada.ItemText(QStringLiteral("REFERENCIA"));
            for (const QString& pieza : colDescomponerDescripcion(strDescripcion)) {
                // The nine values carry no keys, so their order alone ties them to the fields of
                // the format; the piece of description goes last.
                vb::Collection valores;
                valores.Reserve(9);
                for (const QVariant& v : {QVariant(lngCorrelativo), QVariant(QString()), QVariant(strReferencia),
                                          QVariant(QString()), QVariant(strCodigo), QVariant(QString()),
                                          QVariant(strTipo), QVariant(QString()), QVariant(pieza)})
                    valores.Add(v);
                const QString registro = objProcesador->strCOL_FTO(kFormato, valores);
                if (!objFichero->booEscribirFichero(int16_t(p_intNumFile), registro)) {
                    booCorrecto = false;
                    return;
                }
                // From the second piece on, fillers replace the code and the type, which marks the
                // record as a continuation. The declaration number and the reference are repeated
                // in every record.
                strCodigo = QStringLiteral("000");
                strTipo = QStringLiteral("-----");
            }
        }))
        booCorrecto = false;
    return booCorrecto;
}

template <class Escritura>
bool ClsGestorErrores::booGrabarAnexando(Escritura&& p_Escritura)
{
    return vb::Trap(Componente(), kTituloGrabar, false, [&] {
        // The number has to be opened straight after it is obtained, as FreeFile does not reserve
        // it. It is separate from the file that objFichero handles.
        const int numero = vb::FreeFile();
        vb::Open(strFicheroErrores, vb::FileMode::Append, numero);
        bool booCorrecto = false;
        // This inner trap keeps an error in the writing from skipping the Close below. Errors in
        // closing are ignored, so the result is that of the writing; a failed Open goes to the
        // outer trap and gives False.
        vb::Trap(Componente(), kTituloGrabar, [&] { booCorrecto = p_Escritura(numero); });
        vb::IgnoreErrors([&] { vb::Close(numero); });
        return booCorrecto;
    });
}

bool ClsGestorErrores::booGrabarError(const vb::Collection& p_Errores)
{
    return booGrabarAnexando([&](int p_intNumFile) { return booEscribirEntrada(p_intNumFile, p_Errores); });
}

bool ClsGestorErrores::booGrabarListaErrores(const vb::Collection& p_Errores)
{
    return booGrabarAnexando([&](int p_intNumFile) {
        // The first entry that fails ends the run, and the records already written stay in the
        // file. An empty list gives True.
        for (const QVariant& item : p_Errores)
            if (!booEscribirEntrada(p_intNumFile, vb::Establecido(vb::ToCollection(item))))
                return false;
        return true;
    });
}

bool ClsGestorErrores::booGrabarErrorEjGrave(const QString& p_strDescripcion, const QString& p_strRef)
{
    // Execution errors carry declaration number 0 and go straight to the file, so the limit on
    // serious errors neither stops nor counts them.
    const vb::CollectionPtr entrada =
        colEntrada(0, strCodigoErroresEjecucion, QStringLiteral("GRV"), p_strDescripcion, p_strRef);
    return booGrabarError(*entrada);
}

bool ClsGestorErrores::booActualizarColeccionErrores(int32_t p_lngNumeroDeclaracion, const QString& p_strCodigo,
                                                     const QString& p_strTipo, const QString& p_strDescripcion,
                                                     const QString& p_strReferencia, vb::Collection& p_colErrores)
{
    return vb::Trap(Componente(), QStringLiteral("Actualizar Coleccion de Errores"), false, [&] {
        // True is returned for a refused entry too: it tells that no error occurred, not that the
        // collection grew.
        if (booAdmitir(p_strTipo))
            p_colErrores.Add(vb::ToVariant(
                colEntrada(p_lngNumeroDeclaracion, p_strCodigo, p_strTipo, p_strDescripcion, p_strReferencia)));
        return true;
    });
}

bool ClsGestorErrores::booActualizarFicheroErrores(int32_t p_lngNumeroDeclaracion, const QString& p_strCodigo,
                                                   const QString& p_strTipo, const QString& p_strDescripcion,
                                                   const QString& p_strReferencia)
{
    return vb::Trap(Componente(), QStringLiteral("Actualizar Fichero de Errores"), false, [&] {
        if (!booAdmitir(p_strTipo))
            return true;
        const vb::CollectionPtr entrada =
            colEntrada(p_lngNumeroDeclaracion, p_strCodigo, p_strTipo, p_strDescripcion, p_strReferencia);
        // The record goes to the file that objFichero has open, so booAbrirFicErrores must come
        // first. The entry has been counted by now, even if this write fails.
        return booEscribirEntrada(objFichero->intApuntador(), *entrada);
    });
}

bool ClsGestorErrores::booCerrarFicErrores()
{
    return vb::Trap(Componente(), QString(), false, [&] {
        objFichero->Cerrar();
        return true;
    });
}

bool ClsGestorErrores::booAbrirFicErrores()
{
    // Uses the same path as the booGrabar methods, but the file stays open between entries until
    // booCerrarFicErrores.
    return vb::Trap(Componente(), QStringLiteral("booAbrirFicErrores"), false,
                    [&] { return objFichero->booAbrir(strFicheroErrores, true); });
}

} // namespace DKPRN_GMI
