#include "Inicio/DEKOR_MAIN.h"

#include "Comun/VUV_BAS.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsRegError.h"
#include "DKLIB_VAL7/clsValNIF.h"
#include "Inicio/VarGlobal.h"
#include "forms/Control.h"
#include "forms/QtMessageService.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

namespace DEKOR_MAIN {

namespace {

QPointer<QMainWindow> mdi;

// A global object that must be there: error 91 while start-up has not created it.
template <class T>
T& Global(const std::shared_ptr<T>& objeto)
{
    if (!objeto)
        vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
    return *objeto;
}

bool EsCastellano(const QString& idioma)
{
    return idioma == QLatin1String("C");
}

bool EsEuskera(const QString& idioma)
{
    return idioma == QLatin1String("E");
}

// The title of the error boxes in the language.
QString TituloError(const QString& idioma)
{
    return EsCastellano(idioma) ? QStringLiteral("ERROR") : QStringLiteral("AKATSA");
}

// One code list: its name, its table and the columns it is built from.
struct ListaCodigos {
    const char* nombre;
    const char* campoCodigo;
    bool codigoNumerico;
    const char* campoDesCas;
    const char* campoDesEus;
    const char* campoOrden;
    const char* tabla;
    bool claveOrden; // entries keyed, and rows sorted, by the order column
};

// In the order they are loaded. The order column is the code column where entries are keyed by code.
constexpr ListaCodigos kListas[] = {
    {"SIGLAS", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_SIGLAS", false},
    {"PROVINCIAS", "CODIGO", true, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_PROVINCIAS", false},
    {"MESES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_MESES", false},
    {"PAISES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_PAISES", false},
    {"ERRORES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_ERRORES", false},
    {"PERIODOS", "VALOR", false, "TXT_CAS", "TXT_EUS", "ORDEN", "LISTA_PERIODOS", true},
    {"PERIODOS_ORDEN", "ORDEN", false, "TXT_CAS", "TXT_EUS", "ORDEN", "LISTA_PERIODOS", false},
    {"PERIODOS_MESFIN", "VALOR", false, "MESINI", "MESFIN", "VALOR", "LISTA_PERIODOS", false},
    {"PERIODOS_NOMENSUAL", "VALOR", false, "TXT_CAS", "TXT_EUS", "ORDEN", "LISTA_PERIODOS_NOMENSUAL", true},
    {"CLAVES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_CLAVES", false},
    {"MUNICIPIOS", "CODIGO_MUNICIPIO", true, "TXT_CAS", "TXT_EUS", "CONTADOR", "LISTA_MUNICIPIOS", true},
    {"TIPO_DEC", "TIPO", false, "DESC_C", "DESC_E", "TIPO", "LISTA_TIPO_DEC", false},
};

} // namespace

bool booCargarListas()
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    const std::shared_ptr<DKLIB_GBD::clsInterfazAlmacDAO36> objBD = g.objBDLectura;
    if (!objBD || !g.colListas)
        return false;
    for (const ListaCodigos& l : kListas) {
        bool cargada = false;
        // A run-time error is passed over; the list it stopped counts as not loaded.
        vb::IgnoreErrors([&] {
            cargada = objBD->booAgregarLista(QString::fromUtf8(l.nombre), QString::fromUtf8(l.campoCodigo),
                                             l.codigoNumerico, QString::fromUtf8(l.campoDesCas),
                                             QString::fromUtf8(l.campoDesEus), QString::fromUtf8(l.campoOrden),
                                             QString::fromUtf8(l.tabla), *g.colListas, l.claveOrden);
        });
        if (!cargada)
            return false;
    }
    return true;
}

void Main()
{
    forms::InstalarServicioMensajes();
    mdi = new QMainWindow;
    mdi->setObjectName(QStringLiteral("Mdi"));
    mdi->setWindowTitle(QStringLiteral("Modelo 349"));
    mdi->setCentralWidget(new QMdiArea(mdi));
    mdi->resize(1024, 720);
    mdi->show();
}

void LiberarObjetosGlobales()
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    // Each object goes on its own: a destructor never throws, so no release stops the ones after it.
    g.objGestorPantallas.reset();
    g.objGestorObjetos.reset();
    g.objGestorConexSQL.reset();
    g.objBDLectura.reset();
    g.objBDEscritura.reset();
    g.colListas.reset();
    g.objGestorValidar.reset();
    g.objGestorMensajes.reset();
    g.objProcesadorFicheros.reset();
    g.objGestorErrores.reset();
    g.objConversionBD.reset();
}

QMainWindow* Mdi()
{
    return mdi;
}

void End()
{
    delete mdi;
}

QString strTextoMensaje(const QString& p_strGrupo, int32_t p_lngNumero, const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Obtener Mensaje"), QString(), [&]() -> QString {
        return Global(VarGlobal::Instance().objGestorMensajes).strMensaje(p_strGrupo, p_lngNumero, p_strIdioma);
    });
}

QString strNormalizarNombre(const QString& p_strNombre, QString& p_strNIF)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Formatear Nombre"), QString(), [&]() -> QString {
        const QString nombre = vb::UCase(vb::Trim(p_strNombre));
        if (nombre.isEmpty())
            return QString();
        DKLIB_VAL7::clsValNIF nif;
        nif.strValor(p_strNIF);
        if (!nif.booVal_Correcto())
            return nombre;
        const bool personaFisica = nif.booPF();
        QString resultado;
        QChar anterior;
        for (QChar c : nombre) {
            if (personaFisica && (c == QLatin1Char(',') || c == QLatin1Char('.')))
                c = QLatin1Char(' ');
            if (c != QLatin1Char(' ') || anterior != QLatin1Char(' '))
                resultado += c;
            anterior = c;
        }
        return vb::Trim(resultado);
    });
}

QString strFormatearCodigoPostal(const QString& p_strCodigoPostal)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Formatear código postal"), QString(), [&]() -> QString {
        QString codigo = vb::Trim(p_strCodigoPostal);
        if (codigo.isEmpty())
            return QString();
        if (codigo.size() > 5)
            vb::Raise(vb::errInvalidCall,
                      QStringLiteral("El código postal '") + codigo +
                          QStringLiteral("' tiene más de cinco caracteres."),
                      QString());
        if (codigo.size() == 1)
            codigo.prepend(QLatin1Char('0'));
        return codigo.size() >= 4 ? codigo.rightJustified(5, QLatin1Char('0'))
                                  : codigo.leftJustified(5, QLatin1Char('0'));
    });
}

bool booBAS_MEM_Objeto(const QString& p_strConexion, vb::Collection& p_Registro,
                       DKLIB_GSQL::clsGestorConexSQL& p_GestorConexSQL, DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Recuperar datos conexion"), false, [&]() -> bool {
        VarGlobal::Globals& g = VarGlobal::Instance();
        vb::Collection sentencias;
        if (!p_GestorConexSQL.booGenerarSELECT(p_strConexion, p_Registro, Global(g.objGestorObjetos), sentencias))
            return false;
        vb::Collection filas;
        if (!Global(g.objBDEscritura).booRecuperarDatosSQL(sentencias.ItemText(1), filas, false))
            return false;
        if (filas.Count() == 0)
            return false;
        // A copy that fails would hand on a half-filled record as loaded.
        return p_GestorConexSQL.booBAS_MEM(p_strConexion, *filas.ItemCollection(1), p_Registro, p_GestorObjetos);
    });
}

bool booExistePersona(const QString& p_strNIF)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Existe Persona"), false, [&]() -> bool {
        vb::Collection filas;
        const bool correcto = VUV_BAS::booConsultaDAO(Global(VarGlobal::Instance().objBDEscritura).Dtb, filas,
                                                      QStringLiteral("SELECT [NIF] FROM [PERSONAS] WHERE [NIF] = ?"), 1,
                                                      QString(), false, false, false, {p_strNIF});
        return correcto && filas.Count() > 0;
    });
}

bool booEsBdAnterior(QString& p_strRutaBD)
{
    (void)p_strRutaBD;
    return true;
}

int32_t lngNumRegistros2Rectificaciones(vb::Collection& p_colRectificaciones)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Cálculo del número de registros 2 de rectificaciones"),
                    int32_t(0), [&]() -> int32_t {
                        int32_t registros = 0;
                        for (const QVariant& v : p_colRectificaciones) {
                            const vb::CollectionPtr r = vb::ToCollection(v);
                            if (!r)
                                vb::Raise(vb::errObjectRequired);
                            ++registros;
                            for (const char* campo : {"NIF_COM", "CLAVE", "COD_PAIS", "NOM"}) {
                                const QString nombre = QString::fromLatin1(campo);
                                if (r->ItemText(nombre + QStringLiteral("_D")) !=
                                    r->ItemText(nombre + QStringLiteral("_R"))) {
                                    ++registros;
                                    break;
                                }
                            }
                        }
                        return registros;
                    });
}

bool MostrarLista(const QString& p_strLista, forms::Form& p_Form, const QString& p_strInterfaz,
                  const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strTitulo,
                  const QString& p_strIdioma, QString& p_strDescripcion, bool& p_booMostrarCodigo)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Mostrar lista"), false, [&]() -> bool {
        p_strDescripcion.clear();
        VarGlobal::Globals& g = VarGlobal::Instance();
        DKLIB_GPAN::IGestorPantallas& pantallas = Global(g.objGestorPantallas);
        const vb::CollectionPtr lista = Global(g.colListas).ItemCollection(p_strLista);
        if (!lista)
            vb::Raise(vb::errObjectRequired);
        QString codigo, descripcion;
        if (pantallas.booDesplegarListaDescripciones(*lista, p_strIdioma, codigo, descripcion, p_strTitulo, 8000, 0,
                                                     true, QString(), QString(), false)) {
            forms::Control* control = nullptr;
            if (pantallas.booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, control) &&
                control) {
                control->Set(QStringLiteral("Text"), p_booMostrarCodigo ? codigo : vb::UCase(descripcion));
                control->Set(QStringLiteral("strCodigo"), codigo);
                control->Call(QStringLiteral("SetFocus"));
                p_strDescripcion = vb::UCase(descripcion);
            }
        } else {
            pantallas.Enfocar(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz);
        }
        return true;
    });
}

void MostrarErrorLista(vb::Collection& p_colErrores, QString& p_strIdioma, forms::Form& p_Form, QString& p_strInterfaz,
                       bool& p_booNoEnfocar, bool& p_booContinuar)
{
    vb::Trap(vb::Componente(), QStringLiteral("Mostrar mensaje de error"), [&] {
        VarGlobal::Globals& g = VarGlobal::Instance();
        for (const QVariant& v : p_colErrores) {
            const vb::CollectionPtr fila = vb::ToCollection(v);
            if (!fila)
                vb::Raise(vb::errObjectRequired);
            if (fila->Count() > 0 && fila->ItemText(1) == QLatin1String("MSG")) {
                vb::MsgBox(fila->ItemText(2), vb::vbInformation, TituloError(p_strIdioma));
                continue;
            }
            const QString objeto = fila->ItemText(QStringLiteral("OBJ"));
            const vb::CollectionPtr error =
                Global(g.colListas)
                    .ItemCollection(QStringLiteral("ERRORES"))
                    ->ItemCollection(QStringLiteral("K_") + fila->ItemText(QStringLiteral("COD")));
            QString texto =
                error->ItemText(EsEuskera(p_strIdioma) ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS"));
            const QString propiedad = vb::Trim(fila->ItemText(QStringLiteral("CMP2")));
            if (!propiedad.isEmpty())
                texto +=
                    QStringLiteral(": ") + Global(g.objGestorObjetos).strDescripcion(objeto, propiedad, p_strIdioma);
            const QString adicional = vb::Trim(fila->ItemText(QStringLiteral("CMP3")));
            if (!adicional.isEmpty())
                texto += QLatin1Char(' ') + adicional;
            if (vb::UCase(vb::Trim(fila->ItemText(QStringLiteral("TIP")))) == QLatin1String("GRAVE")) {
                vb::MsgBox(texto, vb::vbInformation, TituloError(p_strIdioma));
            } else if (vb::MsgBox(texto, vb::vbYesNo | vb::vbInformation,
                                  EsCastellano(p_strIdioma) ? QStringLiteral("AVISO") : QStringLiteral("OHARRA")) ==
                       vb::vbNo) {
                p_booContinuar = false;
                return;
            }
            const QString foco = vb::Trim(fila->ItemText(QStringLiteral("CMP1")));
            if (!foco.isEmpty() && !p_booNoEnfocar) {
                Global(g.objGestorPantallas).Enfocar(objeto, foco, p_Form, p_strInterfaz);
                return;
            }
        }
    });
}

void MostrarPrimerError(DKLIB_GERR::clsListaErrores& p_ListaErrores, const QString& p_strIdioma,
                        const QString& p_strTitulo, QString& p_strCampo, QString& p_strObjeto)
{
    (void)p_strTitulo;
    vb::Trap(vb::Componente(), QStringLiteral("Mostrar Error"), [&] {
        const std::shared_ptr<DKLIB_GERR::clsRegError> error = p_ListaErrores.objPrimerError();
        if (!error)
            return;
        p_strObjeto = vb::Trim(error->strObjeto);
        const QString texto = error->strMsgBox(Global(VarGlobal::Instance().objGestorErrores), p_strIdioma, p_strCampo);
        vb::MsgBox(texto, vb::vbExclamation, TituloError(p_strIdioma));
    });
}

bool booObtenerColeccion(DKLIB_GERR::clsListaErrores& p_ListaErrores, const QString& p_strIdioma,
                         vb::Collection& p_colFilas)
{
    return vb::Trap(vb::Componente(), QStringLiteral("booObtenerColeccion"), false, [&]() -> bool {
        const DKLIB_GERR::clsGestorErrores& gestor = Global(VarGlobal::Instance().objGestorErrores);
        const bool euskera = EsEuskera(p_strIdioma);
        const int registros = p_ListaErrores.colErrores->Count();
        // Only the grave errors move: the list would answer the search for one more with a box of
        // its own once none is left, and its warnings and messages stay where they are.
        for (int i = 0; i < registros && p_ListaErrores.booHayErroresGraves(); ++i) {
            const std::shared_ptr<DKLIB_GERR::clsRegError> error = p_ListaErrores.objPrimerError();
            if (!error)
                break;
            QString textoError, textoCampo;
            if (const auto def = gestor.objDefError(error->lngCodigo))
                textoError = euskera ? def->strDesEus : def->strDesCas;
            // A generic field ("$GENERAL", "$AVISO") has no definition to describe it.
            const QString campo = error->objCampo->strNombre;
            if (!vb::Trim(campo).isEmpty() && !gestor.booCampoGenerico(campo))
                if (const auto def = gestor.objDefCampo(error->strObjeto, campo))
                    textoCampo = euskera ? def->strDesEus : def->strDesCas;
            const vb::CollectionPtr fila = vb::Collection::New();
            for (const QString& texto : {textoError, textoCampo, error->objCampo->strValor})
                if (!texto.isEmpty())
                    fila->Add(texto);
            p_colFilas.Add(vb::ToVariant(fila));
            const int16_t posicion = intPosicionError(p_ListaErrores, error->strObjeto, campo, error->lngCodigo);
            // Taken out through the list, so that its counts stay right.
            if (posicion < 1 || !p_ListaErrores.booQuitarError(posicion))
                break;
        }
        return true;
    });
}

int16_t intPosicionError(DKLIB_GERR::clsListaErrores& p_ListaErrores, const QString& p_strObjeto,
                         const QString& p_strCampo, int32_t p_lngCodigo)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Clave Error"), int16_t(-1), [&]() -> int16_t {
        const vb::Collection& errores = Global(p_ListaErrores.colErrores);
        for (int i = 1; i <= errores.Count(); ++i) {
            const auto r = vb::ToObjectAs<DKLIB_GERR::clsRegError>(errores.Item(i));
            if (!r)
                vb::Raise(vb::errObjectRequired);
            if (r->strObjeto == p_strObjeto && r->objCampo->strNombre == p_strCampo && r->lngCodigo == p_lngCodigo)
                return int16_t(i);
        }
        return int16_t(-1);
    });
}

} // namespace DEKOR_MAIN
