/*
 * Fills the error catalogue from the database and answers look-ups in it. booInicializar
 * normalises the table names, defines the text variable, opens the database, loads the errors and
 * then the objects, and closes it again. Each object's fields come from a query of their own, made
 * while the object's row is being loaded. Failures show a box and come back as false or null, and
 * definitions added before a failure stay in the collections. Look-ups read only those
 * collections, so they need a load first.
 */
#include "DKLIB_GERR/clsGestorErrores.h"

#include "Comun/VUV_BAS.h"
#include "Comun/VUV_COL.h"
#include "DKLIB_GERR/Library.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "DKLIB_GERR/clsRegError.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GERR {

namespace {

// The engine of the error library, created on first use.
dao::DBEngine& MotorDAO()
{
    static dao::DBEngine motor;
    return motor;
}

QString MensajeConsulta(const QString& sql)
{
    return QStringLiteral("No se ha podido ejecutar la consulta [ ") + sql + QStringLiteral(" ] en la base de datos");
}

// The rows sql reads from one of the definition tables; false, after its box, when the table is
// missing or the query fails. nombre names the table in the box ("de errores ", "maestro ").
bool booLeerTabla(const dao::DatabasePtr& dtb, const QString& tabla, const QString& nombre, const QString& sql,
                  const QString& titulo, vb::Collection& filas)
{
    // The table is tested before the query so that a missing table gets a box naming it instead of
    // the general query failure.
    if (!VUV_BAS::booExisteTabla(dtb, tabla)) {
        Informar(vb::vbExclamation,
                 QStringLiteral("No existe la tabla ") + nombre + vb::UCase(tabla) +
                     QStringLiteral(" en la base de datos"),
                 titulo);
        return false;
    }
    if (!VUV_BAS::booConsultaDAO(dtb, filas, sql)) {
        Informar(vb::vbCritical, MensajeConsulta(sql), titulo);
        return false;
    }
    return true;
}

} // namespace

// The variable store is created here because the loaders use it without a null test, even when no
// exercise is given.
clsGestorErrores::clsGestorErrores() : objVariables(std::make_unique<Comun::clsGestorVariables>()) {}

clsGestorErrores::~clsGestorErrores() = default;

std::shared_ptr<clsDefError> clsGestorErrores::objDefError(int32_t p_lngCodigoError) const
{
    // The key must be built exactly as booCargarErrores builds it: code 17 is stored and sought as
    // "17".
    const QString clave = QString::number(p_lngCodigoError);
    if (colErrores && colErrores->Contains(clave))
        return vb::ToObjectAs<clsDefError>(colErrores->Item(clave));
    Informar(vb::vbCritical,
             QStringLiteral("No existe el error con código ") + clave + QStringLiteral(" en la tabla de errores ") +
                 vb::UCase(strTablaErrores),
             QStringLiteral("Propiedad Obtener Error"));
    return nullptr;
}

std::shared_ptr<clsDefObjeto> clsGestorErrores::objDefObjeto(QString& p_strNombreObjeto) const
{
    // The written-back form is also the one looked up and shown in the box; a blank name goes
    // straight to the box.
    p_strNombreObjeto = vb::Trim(vb::UCase(p_strNombreObjeto));
    if (colObjetos && !p_strNombreObjeto.isEmpty() && colObjetos->Contains(p_strNombreObjeto))
        return vb::ToObjectAs<clsDefObjeto>(colObjetos->Item(p_strNombreObjeto));
    Informar(vb::vbExclamation,
             QStringLiteral("No existe el objeto ") + p_strNombreObjeto + QStringLiteral(" en la tabla de objetos ") +
                 vb::UCase(strTablaObjetos),
             QStringLiteral("Propiedad Obtener Objeto"));
    return nullptr;
}

std::shared_ptr<clsDefObjeto> clsGestorErrores::objDefObjeto(const QString& p_strNombreObjeto) const
{
    // The copy absorbs the write-back, leaving the caller's constant name as it was.
    QString nombre = p_strNombreObjeto;
    return objDefObjeto(nombre);
}

std::shared_ptr<clsDefCampo> clsGestorErrores::objDefCampo(QString& p_strNombreObjeto, QString& p_strNombreCampo) const
{
    try {
        p_strNombreObjeto = vb::Trim(vb::UCase(p_strNombreObjeto));
        // The field name is normalised before the object is sought, so the caller gets both names
        // back in that form even when the object is missing.
        p_strNombreCampo = vb::Trim(vb::UCase(p_strNombreCampo));
        const std::shared_ptr<clsDefObjeto> objeto = objDefObjeto(p_strNombreObjeto);
        // objDefObjeto has already shown its box, so returning here avoids a second one about the
        // field.
        if (!objeto)
            return nullptr;
        return objeto->objCampo(p_strNombreCampo);
    } catch (const vb::RuntimeError&) {
        // A run-time error during the look-up is turned into null without a box from this method.
        return nullptr;
    }
}

std::shared_ptr<clsDefCampo> clsGestorErrores::objDefCampo(const QString& p_strNombreObjeto,
                                                           const QString& p_strNombreCampo) const
{
    QString objeto = p_strNombreObjeto;
    QString campo = p_strNombreCampo;
    return objDefCampo(objeto, campo);
}

bool clsGestorErrores::booCampoGenerico(const QString& p_strCampo) const
{
    // Works on a normalised copy, so " $aviso " counts as generic and the caller's text is
    // unchanged.
    const QString campo = vb::Trim(vb::UCase(p_strCampo));
    return campo == strCampoGenerico_Aviso() || campo == strCampoGenerico_Error();
}

bool clsGestorErrores::booRegistroEsTipo(const clsRegError& p_objRegistro, const QString& p_strTipo) const
{
    try {
        const std::shared_ptr<clsDefError> def = objDefError(p_objRegistro.lngCodigo);
        // The null test comes first because a code without a definition has no strTipo to compare;
        // objDefError has already reported it.
        return def && def->strTipo == p_strTipo;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

bool clsGestorErrores::booRegistroEsGrave(const clsRegError& p_objRegistro) const
{
    return booRegistroEsTipo(p_objRegistro, strCodigoGRAVE());
}

bool clsGestorErrores::booRegistroEsAviso(const clsRegError& p_objRegistro) const
{
    return booRegistroEsTipo(p_objRegistro, strCodigoAVISO());
}

bool clsGestorErrores::booRegistroEsMensaje(const clsRegError& p_objRegistro) const
{
    return booRegistroEsTipo(p_objRegistro, strCodigoMENSAJE());
}

std::shared_ptr<clsListaErrores> clsGestorErrores::objCrearListaErrores()
{
    const QString titulo = QStringLiteral("Crear Lista Errores");
    // shared_from_this throws when no shared_ptr owns the catalogue, as with one declared as a
    // local variable. Testing first gives that case a box of its own.
    if (weak_from_this().expired()) {
        Informar(vb::vbCritical, QStringLiteral("El gestor de errores no se ha creado como objeto compartido"), titulo);
        return nullptr;
    }
    return vb::Trap(Componente(), titulo, nullptr, [&] {
        // The list receives shared ownership of the catalogue, which is why the catalogue must
        // itself be held by a shared_ptr.
        return std::make_shared<clsListaErrores>(shared_from_this());
    });
}

bool clsGestorErrores::booInicializar(int32_t p_lngEjercicio)
{
    return vb::Trap(Componente(), QStringLiteral("Inicializar Gestor de Errores"), false, [&] {
        // The table names go into the SQL and the boxes as they stand here, so they are normalised
        // before either load.
        strTablaErrores = vb::Trim(vb::UCase(strTablaErrores));
        strTablaObjetos = vb::Trim(vb::UCase(strTablaObjetos));
        strTablaMaestroObjetos = vb::Trim(vb::UCase(strTablaMaestroObjetos));
        // A path keeps its case.
        strBDL = vb::Trim(strBDL);
        // The variable must exist before the loads, because texts are replaced as each row is read
        // and are not revisited later. An exercise of 0 or less adds nothing.
        if (p_lngEjercicio > 0)
            objVariables->booAgregarVariable(QStringLiteral("EJERCICIO"), QString::number(p_lngEjercicio));
        dao::DatabasePtr dtb;
        if (!booAbrirBDErrores(dtb))
            return false;
        // The second load runs even if the first fails, so one call reports the problems of both;
        // either failure makes the result false.
        bool correcto = true;
        if (!booCargarErrores(dtb))
            correcto = false;
        if (!booCargarObjetos(dtb))
            correcto = false;
        CerrarBD(dtb);
        return correcto;
    });
}

bool clsGestorErrores::booAbrirBDErrores(dao::DatabasePtr& p_Dtb)
{
    return vb::Trap(Componente(), QStringLiteral("Abrir Base Datos"), false, [&] {
        // The two flags ask for shared, not exclusive, access and for read-only mode.
        p_Dtb = MotorDAO().OpenDatabase(strBDL, false, true);
        return true;
    });
}

void clsGestorErrores::CerrarBD(dao::DatabasePtr& p_Dtb)
{
    vb::Trap(Componente(), QStringLiteral("CerrarBD"), [&] {
        if (p_Dtb)
            p_Dtb->Close();
    });
    // The reset stands outside the trap so that the handle is dropped even when closing fails.
    p_Dtb.reset();
}

bool clsGestorErrores::booCargarErrores(const dao::DatabasePtr& p_Dtb)
{
    const QString titulo = QStringLiteral("Cargar Errores");
    return vb::Trap(Componente(), titulo, false, [&] {
        // The column order here fixes the positions read below, counted from 1: CODIGO is 1, TIPO
        // is 4 and ORDEN is 5. Changing the list means changing those numbers too.
        const QString sql = QStringLiteral("SELECT CODIGO, TXT_CAS, TXT_EUS, TIPO, ORDEN FROM ") + strTablaErrores +
                            QStringLiteral(" ORDER BY ORDEN");
        vb::Collection filas;
        if (!booLeerTabla(p_Dtb, strTablaErrores, QStringLiteral("de errores "), sql, titulo, filas))
            return false;
        bool correcto = true;
        for (const QVariant& f : filas) {
            const vb::CollectionPtr fila = vb::ToCollection(f);
            auto def = std::make_shared<clsDefError>();
            // A row that cannot be read is reported and left out.
            if (!vb::Trap(Componente(), titulo, [&] {
                    def->lngCodigo = vb::CLng(fila->Item(1));
                    def->strDesCas = objVariables->strReemplazarVariables(fila->ItemText(2));
                    def->strDesEus = objVariables->strReemplazarVariables(fila->ItemText(3));
                    def->lngOrden = vb::CLng(fila->Item(5));
                })) {
                // The failure is remembered in the result, while the remaining rows still get
                // loaded.
                correcto = false;
                continue;
            }
            const QString tipo = fila->ItemText(4);
            // booValidarTipoError overwrites its argument, so it gets a copy and the definition
            // keeps the stored text. A stored " grave " passes as "GRAVE", yet strTipo remains "
            // grave ".
            QString tipoNormal = tipo;
            if (!def->booValidarTipoError(tipoNormal)) {
                Informar(vb::vbCritical,
                         QStringLiteral("El tipo de error ") + tipoNormal + QStringLiteral(" es inválido"), titulo);
                // Unlike an unreadable row, an unknown type ends the load at once; definitions
                // from earlier rows remain in colErrores.
                return false;
            }
            def->strTipo = tipo;
            const QString clave = QString::number(def->lngCodigo);
            // The code is checked before adding, so the first definition is kept and the repeat
            // ends the load. Nothing here empties colErrores, so loading the same table twice into
            // one catalogue would meet its own codes as repeats.
            if (VUV_COL::booExisteClave(clave, *colErrores)) {
                Informar(vb::vbCritical,
                         QStringLiteral("El error con código ") + clave +
                             QStringLiteral(" ya existe en la tabla de errores ") + vb::UCase(strTablaErrores) +
                             QStringLiteral(" de la base de datos"),
                         titulo);
                return false;
            }
            colErrores->Add(vb::ToVariant(vb::ObjectPtr(def)), clave);
        }
        return correcto;
    });
}

bool clsGestorErrores::booCargarObjetos(const dao::DatabasePtr& p_Dtb)
{
    const QString titulo = QStringLiteral("Cargar Objetos - Campos");
    return vb::Trap(Componente(), titulo, false, [&] {
        const QString sql = QStringLiteral("SELECT OBJETO, DES_CAS, DES_EUS, ORDEN FROM ") + strTablaMaestroObjetos +
                            QStringLiteral(" ORDER BY ORDEN");
        vb::Collection filas;
        if (!booLeerTabla(p_Dtb, strTablaMaestroObjetos, QStringLiteral("maestro "), sql, titulo, filas))
            return false;
        bool correcto = true;
        for (const QVariant& f : filas) {
            const vb::CollectionPtr fila = vb::ToCollection(f);
            auto def = std::make_shared<clsDefObjeto>();
            if (!vb::Trap(Componente(), titulo, [&] {
                    def->strNombre = fila->ItemText(1);
                    def->strDesCas = objVariables->strReemplazarVariables(fila->ItemText(2));
                    def->strDesEus = objVariables->strReemplazarVariables(fila->ItemText(3));
                    def->lngOrden = vb::CLng(fila->Item(4));
                })) {
                // As with the errors, an unreadable row is skipped and only turns the final result
                // to false.
                correcto = false;
                continue;
            }
            // Runs one further query per object over the same open database, so the database must
            // stay open until all objects are loaded.
            const vb::CollectionPtr campos = colCargarCampos(p_Dtb, def->strNombre);
            // Null means the fields failed to load and ends the whole object load. An object with
            // no fields gives an empty collection, which is not null, and is accepted.
            if (!campos)
                return false;
            def->colCampos = campos;
            // A repeated name stops the load before the object is added, so the first definition
            // under that name stays.
            if (VUV_COL::booExisteClave(def->strNombre, *colObjetos)) {
                Informar(vb::vbExclamation,
                         QStringLiteral("El objeto ") + def->strNombre +
                             QStringLiteral(" ya existe en la tabla de maestro ") + vb::UCase(strTablaMaestroObjetos) +
                             QStringLiteral(" de la base de datos"),
                         titulo);
                return false;
            }
            colObjetos->Add(vb::ToVariant(vb::ObjectPtr(def)), def->strNombre);
        }
        return correcto;
    });
}

vb::CollectionPtr clsGestorErrores::colCargarCampos(const dao::DatabasePtr& p_Dtb, const QString& p_strObjeto)
{
    const QString titulo = QStringLiteral("Cargar Campos");
    return vb::Trap(Componente(), titulo, nullptr, [&]() -> vb::CollectionPtr {
        const QString objeto = vb::Trim(vb::UCase(p_strObjeto));
        auto campos = vb::Collection::New();
        QString literal = objeto;
        // Doubling each apostrophe keeps the name inside one SQL literal: O'X is sent as 'O''X',
        // where a single one would end the literal early.
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        const QString sql = QStringLiteral("SELECT CAMPO, DES_CAS, DES_EUS, ORDEN FROM ") + strTablaObjetos +
                            QStringLiteral(" WHERE OBJETO='") + literal + QStringLiteral("' ORDER BY ORDEN");
        vb::Collection filas;
        if (!booLeerTabla(p_Dtb, strTablaObjetos, QStringLiteral("de objetos "), sql, titulo, filas))
            return nullptr;
        for (const QVariant& f : filas) {
            const vb::CollectionPtr fila = vb::ToCollection(f);
            auto def = std::make_shared<clsDefCampo>();
            // Rows have no trap of their own here, so one unreadable row abandons the object's
            // whole field set, and booCargarObjetos then stops.
            def->strNombre = fila->ItemText(1);
            def->strDesCas = fila->ItemText(2);
            def->strDesEus = fila->ItemText(3);
            def->lngOrden = vb::CLng(fila->Item(4));
            if (VUV_COL::booExisteClave(def->strNombre, *campos)) {
                Informar(vb::vbExclamation,
                         QStringLiteral("El campo ") + def->strNombre + QStringLiteral(" del objeto ") + objeto +
                             QStringLiteral(" ya existe en la tabla de objetos ") + vb::UCase(strTablaObjetos) +
                             QStringLiteral(" de la base de datos"),
                         titulo);
                // A repeated field discards the fields gathered so far; the caller receives either
                // the complete set or null.
                return nullptr;
            }
            campos->Add(vb::ToVariant(vb::ObjectPtr(def)), def->strNombre);
        }
        return campos;
    });
}

} // namespace DKLIB_GERR
