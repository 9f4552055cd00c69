#include "Presentacion/ClsPresentacion.h"

#include "Comun/B_Utilidades_Comun.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Inicio/VarGlobal.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <QFile>

namespace DEKOR_2012_Presentacion {

namespace {

DKDOC_GOBJ::clsgestorObjetos& Gestor()
{
    return *VarGlobal::Instance().objGestorObjetos;
}

// A procedure's handler resumes at the next statement: each step that raises shows its box under the
// procedure's title and marks the procedure failed, and the following steps still run.
template <class Step>
void Paso(const QString& p_strTitulo, bool& p_booError, Step&& p_Paso)
{
    if (!vb::Trap(vb::Componente(), vb::ErrorHandler(p_strTitulo), std::forward<Step>(p_Paso)))
        p_booError = true;
}

vb::Collection& Instancia(const vb::Collection& p_col, const QString& p_strClave)
{
    const vb::CollectionPtr c = p_col.ItemCollection(p_strClave);
    if (!c)
        throw vb::RuntimeError(13, QStringLiteral("No coinciden los tipos"));
    return *c;
}

QString Texto(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_obj)
{
    QVariant v = QString();
    Gestor().RecuperarValor(p_strObjeto, p_strPropiedad, v, p_obj);
    return v.toString();
}

int32_t Entero(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_obj)
{
    QVariant v = qint32(0);
    Gestor().RecuperarValor(p_strObjeto, p_strPropiedad, v, p_obj);
    return v.toInt();
}

vb::Currency Importe(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_obj)
{
    QVariant v = QVariant::fromValue(vb::Currency());
    Gestor().RecuperarValor(p_strObjeto, p_strPropiedad, v, p_obj);
    return v.value<vb::Currency>();
}

void Asignar(const QString& p_strObjeto, const QString& p_strPropiedad, const QVariant& p_valor, vb::Collection& p_obj)
{
    Gestor().AsignarValor(p_strObjeto, p_strPropiedad, p_valor, p_obj);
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

QString Clave(int32_t p_lngContador)
{
    return QStringLiteral("K_") + QString::number(p_lngContador);
}

const QString kRectificacion = QStringLiteral("RECTIFICACION");
const QString kR2 = QStringLiteral("DATOS_ADICIONALES_R2");

} // namespace

// ---- The data file ---------------------------------------------------------------------------------

bool ClsPresentacion::booCrearFichero(vb::Collection& p_colPresentacion, const QString& p_strLocalidad,
                                      const QString& p_strFecha, const QString& p_strFichero,
                                      const QString& p_strIdioma, const QString& p_strTipo,
                                      DKLIB_GERR::clsListaErrores& p_objListaErrores, int32_t p_lngTotalDeclarantes,
                                      int32_t p_lngTotalRelaciones)
{
    const QString titulo = QStringLiteral("Crear Fichero");
    bool booError = false;
    vb::Collection colRegistros;
    const QString r0 = QStringLiteral("DATOS_ADICIONALES_R0");
    const QString r6 = QStringLiteral("DATOS_ADICIONALES_R6");
    const QString presentador = QStringLiteral("PRESENTADOR");

    if (p_colPresentacion.Count() == 4) {
        vb::CollectionPtr colPresentador, colDeclaraciones;
        int32_t lngEjercicio = 0;
        vb::Collection colMAC;
        Paso(titulo, booError, [&] {
            colPresentador = p_colPresentacion.ItemCollection(QStringLiteral("DATOS_PRESENTADOR"));
            colDeclaraciones = p_colPresentacion.ItemCollection(QStringLiteral("DECLARACIONES"));
            const vb::CollectionPtr primera = colDeclaraciones->ItemCollection(1);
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
            if (!booCargarMAC(Instancia(*colPresentador, presentador), presentador, colMAC))
                booError = true;
            if (!booCargarMAC(Instancia(p_colPresentacion, r0), r0, colMAC))
                booError = true;
        });
        if (!booError && !booAgregarRegistro(QStringLiteral("0"), colMAC, colRegistros))
            booError = true;

        colMAC.Clear();
        Paso(titulo, booError, [&] {
            vb::Collection& objPresentador = Instancia(*colPresentador, presentador);
            vb::Collection& objRepresentante = Instancia(*colPresentador, QStringLiteral("REPRESENTANTE"));
            vb::Collection& objR6 = Instancia(p_colPresentacion, r6);
            Asignar(r6, QStringLiteral("NIF"), Texto(presentador, QStringLiteral("NIF"), objPresentador), objR6);
            Asignar(r6, QStringLiteral("EJERCICIO"), qint32(lngEjercicio), objR6);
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

    Paso(titulo, booError, [&] {
        const vb::CollectionPtr colDeclaraciones = p_colPresentacion.ItemCollection(QStringLiteral("DECLARACIONES"));
        for (int i = 1; i <= colDeclaraciones->Count(); ++i) {
            vb::Collection& colDeclaracion = *colDeclaraciones->ItemCollection(i);
            const QString strNif =
                Texto(QStringLiteral("DECLARANTE"), QStringLiteral("NIF"), Instancia(colDeclaracion, "DECLARANTE"));
            if (!booCrearRegistroDeclaracion(colDeclaracion, colRegistros, p_strLocalidad, p_strFecha, p_strIdioma,
                                             strNif, p_strTipo, p_objListaErrores))
                booError = true;
        }
    });

    Paso(titulo, booError, [&] {
        if (!VarGlobal::Instance().objProcesadorFicheros->booGenerarFichero(p_strFichero, colRegistros))
            booError = true;
    });
    return !booError;
}

bool ClsPresentacion::booRecuperarDatosAdicionalesR1(vb::Collection& p_colDeclaracion)
{
    const QString r1 = QStringLiteral("DATOS_ADICIONALES_R1");
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("(Modelo349) Recuperar datos adicionales R1")),
                    [&] {
                        auto obj = vb::Collection::New();
                        Gestor().booCrearObjeto(r1, *obj);
                        p_colDeclaracion.Add(vb::ToVariant(obj), r1);
                        Asignar(r1, QStringLiteral("IDIOMA"), strIdioma, *obj);
                    });
}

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

bool ClsPresentacion::booCargarMAC(vb::Collection& p_objValores, const QString& p_strObjeto, vb::Collection& p_colMAC)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("Cargar MAC")), false, [&] {
        if (!Gestor().booObtenerMAC_FIC(p_objValores, p_strObjeto, p_colMAC, false))
            return false;
        vb::Collection propiedades;
        Gestor().ObtenerListaPropiedades(p_strObjeto, propiedades);
        for (int i = 1; i <= propiedades.Count(); ++i) {
            const QString propiedad = propiedades.ItemText(i);
            if (Gestor().strTag(p_strObjeto, propiedad) != QLatin1String("CENT"))
                continue;
            const QString clave = Clave(Gestor().lngContador(p_strObjeto, propiedad));
            const QString valor = p_colMAC.ItemText(clave);
            p_colMAC.Remove(clave);
            p_colMAC.Add(strPasarACentieuros(valor), clave);
        }
        return true;
    });
}

QString ClsPresentacion::strPasarACentieuros(const QString& p_strValor)
{
    QString s = p_strValor;
    s.remove(QLatin1Char('.'));
    return s;
}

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
        for (const QString& o : {declarante, declaracion, r1})
            if (!booCargarMAC(Instancia(p_colDeclaracion, o), o, colMAC))
                booError = true;
    });
    if (!booError && !booAgregarRegistro(QStringLiteral("1"), colMAC, p_colRegistros))
        booError = true;

    // "8": with the representative and, for a printed presentation, the signature and reference.
    if (!booError) {
        colMAC.Clear();
        if (p_strTipo == QLatin1String("P"))
            Paso(titulo, booError, [&] {
                vb::Collection& objR8 = Instancia(p_colDeclaracion, r8);
                const QString fecha = p_strFecha.trimmed();
                Asignar(r8, QStringLiteral("FIRMA_LOCALIDAD"), p_strLocalidad, objR8);
                Asignar(r8, QStringLiteral("FIRMA_FECHA_DIA"), fecha.mid(0, 2), objR8);
                const int mes = fecha.mid(3, 2).toInt();
                const vb::CollectionPtr meses = VarGlobal::Instance().colListas->ItemCollection(QStringLiteral("MESES"));
                const vb::CollectionPtr entrada = meses->ItemCollection(mes);
                if (!entrada)
                    throw vb::RuntimeError(13, QStringLiteral("No coinciden los tipos"));
                const QString nombre = entrada->ItemText(p_strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS")
                                                                                          : QStringLiteral("DES_EUS"));
                Asignar(r8, QStringLiteral("FIRMA_FECHA_MES"), nombre, objR8);
                Asignar(r8, QStringLiteral("FIRMA_FECHA_ANO"), fecha.mid(6, 4), objR8);
                Asignar(r8, QStringLiteral("REFERENCIA"), p_strReferencia, objR8);
            });
        Paso(titulo, booError, [&] {
            for (const QString& o : {declarante, QStringLiteral("REPRESENTANTE"), declaracion, r8})
                if (!booCargarMAC(Instancia(p_colDeclaracion, o), o, colMAC))
                    booError = true;
        });
        if (!booError && !booAgregarRegistro(QStringLiteral("8"), colMAC, p_colRegistros))
            booError = true;
    }

    QString strNif;
    int32_t lngEjercicio = 0;
    if (!booError)
        Paso(titulo, booError, [&] {
            strNif = Texto(declarante, QStringLiteral("NIF"), Instancia(p_colDeclaracion, declarante));
            lngEjercicio = Entero(declaracion, QStringLiteral("EJERCICIO"), Instancia(p_colDeclaracion, declaracion));
            const vb::CollectionPtr operaciones = p_colDeclaracion.ItemCollection(QStringLiteral("OPERACIONES"));
            for (int i = 1; i <= operaciones->Count(); ++i)
                if (!booCrearRegistroOperacion(*operaciones->ItemCollection(i), p_colRegistros, strNif, lngEjercicio))
                    booError = true;
        });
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

bool ClsPresentacion::booCrearRegistroOperacion(vb::Collection& p_objOperacion, vb::Collection& p_colRegistros,
                                                const QString& p_strNif, int32_t& p_lngEjercicio)
{
    const QString titulo = QStringLiteral("Crear registro declaración");
    bool booError = false;
    vb::Collection objR2, colMAC;
    Paso(titulo, booError, [&] {
        Gestor().booCrearObjeto(kR2, objR2);
        Asignar(kR2, QStringLiteral("NIF_DECL"), p_strNif, objR2);
        Asignar(kR2, QStringLiteral("EJER_DECL"), qint32(p_lngEjercicio), objR2);
    });
    if (!booCargarMAC(p_objOperacion, QStringLiteral("OPERACION"), colMAC))
        booError = true;
    if (!booCargarMAC(objR2, kR2, colMAC))
        booError = true;
    if (!booError && !booAgregarRegistro(QStringLiteral("2"), colMAC, p_colRegistros))
        booError = true;
    return !booError;
}

bool ClsPresentacion::booCrearRegistroRectificacion(vb::Collection& p_objRectificacion, vb::Collection& p_colRegistros,
                                                    const QString& p_strNif, int32_t& p_lngEjercicio)
{
    const QString titulo = QStringLiteral("Crear registro rectificación");
    bool booError = false;
    vb::Collection objR2;
    Paso(titulo, booError, [&] {
        Gestor().booCrearObjeto(kR2, objR2);
        Asignar(kR2, QStringLiteral("NIF_DECL"), p_strNif, objR2);
        Asignar(kR2, QStringLiteral("EJER_DECL"), qint32(p_lngEjercicio), objR2);
    });
    bool booIguales = true;
    Paso(titulo, booError, [&] {
        for (const char* p : {"NIF_COM", "NOM", "CLAVE", "COD_PAIS"}) {
            const QString d = QString::fromLatin1(p) + QStringLiteral("_D");
            const QString r = QString::fromLatin1(p) + QStringLiteral("_R");
            if (Texto(kRectificacion, r, p_objRectificacion) != Texto(kRectificacion, d, p_objRectificacion))
                booIguales = false;
        }
    });
    vb::Collection propiedades;
    Gestor().ObtenerListaPropiedades(kRectificacion, propiedades);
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
    vb::Currency curBase;
    Paso(titulo, booError, [&] {
        if (!booIguales) {
            curBase = Importe(kRectificacion, QStringLiteral("BASE_IMP_R"), p_objRectificacion);
            Asignar(kRectificacion, QStringLiteral("BASE_IMP_R"), QVariant::fromValue(vb::Currency()),
                    p_objRectificacion);
        }
    });
    if (!booCargarMAC(p_objRectificacion, kRectificacion, colMAC))
        booError = true;
    if (!booIguales)
        Paso(titulo, booError, [&] {
            Asignar(kRectificacion, QStringLiteral("BASE_IMP_R"), QVariant::fromValue(curBase), p_objRectificacion);
            conTag(QStringLiteral("RR_"), [&](const QString&, const QString& clave) { colMAC.Remove(clave); });
        });
    if (!booCargarMAC(objR2, kR2, colMAC))
        booError = true;
    if (!booError && !booAgregarRegistro(QStringLiteral("9"), colMAC, p_colRegistros))
        booError = true;

    // Second "9": the rectified counterparty in the declared fields, a declared base of 0.
    if (!booIguales) {
        colMAC.Clear();
        Paso(titulo, booError, [&] {
            curBase = Importe(kRectificacion, QStringLiteral("BASE_IMP_D"), p_objRectificacion);
            Asignar(kRectificacion, QStringLiteral("BASE_IMP_D"), QVariant::fromValue(vb::Currency()),
                    p_objRectificacion);
        });
        if (!booCargarMAC(p_objRectificacion, kRectificacion, colMAC))
            booError = true;
        Paso(titulo, booError, [&] {
            Asignar(kRectificacion, QStringLiteral("BASE_IMP_D"), QVariant::fromValue(curBase), p_objRectificacion);
        });
        Paso(titulo, booError, [&] {
            for (int i = 1; i <= propiedades.Count(); ++i) {
                const QString propiedad = propiedades.ItemText(i);
                const QString tag = Gestor().strTag(kRectificacion, propiedad);
                const QString clave = Clave(Gestor().lngContador(kRectificacion, propiedad));
                if (tag.startsWith(QLatin1String("RD_"))) {
                    colMAC.Remove(clave);
                } else if (tag.startsWith(QLatin1String("RR_"))) {
                    const QVariant valor = colMAC.Item(clave);
                    colMAC.Remove(clave);
                    colMAC.Add(valor, QStringLiteral("K_") + tag.mid(3, 2));
                }
            }
        });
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
    const QString seccion = QStringLiteral("Parametros");
    const auto opcion = [&](const char* p_strClave) {
        const QString clave = QString::fromLatin1(p_strClave);
        return p_colOpciones.Contains(clave) ? p_colOpciones.ItemText(clave) : QString();
    };
    const auto escribir = [&](const QString& p_strClave, const QString& p_strValor) {
        B_Utilidades_Comun::strEscribirINI(p_strFicheroParametros, seccion, p_strClave, p_strValor);
    };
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

// The errors file's non-blank lines, read through the formats of MI_FORMATO_LOG: calls p_Linea with
// each until it answers true. Raises when the file cannot be read; false when the formats do not load.
template <class Linea>
bool booRecorrerErrores(const QString& p_strFicErrores, Linea&& p_Linea)
{
    DKLIB_VURU::clsProcesadorFicheros objProcesador;
    if (!objProcesador.booFormatos_Cargar(VarGlobal::Instance().objBDLectura->Dtb, QStringLiteral("MI_FORMATO_LOG")))
        return false;
    QFile f(p_strFicErrores);
    if (!f.open(QIODevice::ReadOnly))
        throw vb::RuntimeError(53, QStringLiteral("No se ha encontrado el archivo"));
    const QStringList lineas = vb::CodePage::FromWindows1252(f.readAll()).split(QLatin1Char('\n'));
    for (QString linea : lineas) {
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        if (linea.trimmed().isEmpty())
            continue;
        if (p_Linea(objProcesador, linea))
            break;
    }
    return true;
}

} // namespace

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

bool ClsPresentacion::JobCompleted(const QString& p_strFicErrores)
{
    bool booCompleto = false;
    try {
        booRecorrerErrores(p_strFicErrores, [&](const DKLIB_VURU::clsProcesadorFicheros& p, const QString& linea) {
            booCompleto = p.strFTO_ExtraerCampo(linea, QStringLiteral("CODIGO"), QString(), 0).trimmed() ==
                          QLatin1String("098");
            return booCompleto;
        });
    } catch (const std::exception&) {
        return false; // an unreadable file was already reported by booHayErrorGrave
    }
    return booCompleto;
}

bool ClsPresentacion::booActualizarTabla(const vb::Collection& p_colDeclaracion, const QString& p_strTipo,
                                         bool p_booPantallaSeleccion)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("Actualizar Tabla")), [&] {
        QString strNif, strPeriodo;
        int32_t lngEjercicio = 0, lngSecuencia = 0;
        if (p_booPantallaSeleccion) {
            strNif = p_colDeclaracion.ItemText(QStringLiteral("NIF"));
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
        const QDateTime ahora = vb::Now();
        VarGlobal::Instance().objBDEscritura->booEjecutarSQL(
            QStringLiteral("UPDATE [DECLARACIONES] SET [FECHA] = ?, [HORA] = ?, [DESTINO] = ? WHERE [NIF] = ? AND "
                           "[EJERCICIO] = ? AND [PERIODO] = ? AND [SECUENCIA] = ?"),
            {QDateTime(ahora.date(), QTime(0, 0)), ahora.time().toString(QStringLiteral("hh:mm:ss")), p_strTipo,
             strNif, lngEjercicio, strPeriodo, lngSecuencia},
            false, false);
    });
}

bool ClsPresentacion::booActualizarMarcaError(const QString& p_strObjeto, const vb::Collection& p_colRegistro,
                                              const QString& p_strMarca, const QString& p_strNifDeclarante,
                                              int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                              int32_t p_lngSecuencia)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("Actualizar Marca Error")), [&] {
        QString sql;
        QVariantList valores{p_strMarca};
        if (p_strObjeto == QLatin1String("OPERACION")) {
            sql = QStringLiteral("UPDATE [OPERACIONES] SET [MARCA] = ? WHERE [NIF_COM] = ? AND [COD_PAIS] = ? AND "
                                 "[CLAVE] = ?");
            valores << p_colRegistro.ItemText(QStringLiteral("NIF_COM"))
                    << p_colRegistro.ItemText(QStringLiteral("COD_PAIS"))
                    << p_colRegistro.ItemText(QStringLiteral("CLAVE"));
        } else if (p_strObjeto == QLatin1String("RECTIFICACION")) {
            sql = QStringLiteral("UPDATE [RECTIFICACIONES] SET [MARCA] = ? WHERE [NIF_COM_D] = ? AND [COD_PAIS_D] = ? "
                                 "AND [CLAVE_D] = ? AND [EJERCICIO] = ? AND [PERIODO] = ?");
            valores << p_colRegistro.ItemText(QStringLiteral("NIF_COM_D"))
                    << p_colRegistro.ItemText(QStringLiteral("COD_PAIS_D"))
                    << p_colRegistro.ItemText(QStringLiteral("CLAVE_D"))
                    << int32_t(vb::Val(p_colRegistro.ItemText(QStringLiteral("EJERCICIO_D"))))
                    << p_colRegistro.ItemText(QStringLiteral("COD_PERIODO_D"));
        } else {
            return;
        }
        sql += QStringLiteral(" AND [SECUENCIA] = ? AND [EJER_DECL] = ? AND [PERIODO_DECL] = ? AND [NIF_DECL] = ?");
        valores << p_lngSecuencia << p_lngEjercicio << p_strPeriodo << p_strNifDeclarante;
        VarGlobal::Instance().objBDEscritura->booEjecutarSQL(sql, valores, false, false);
    });
}

} // namespace DEKOR_2012_Presentacion
