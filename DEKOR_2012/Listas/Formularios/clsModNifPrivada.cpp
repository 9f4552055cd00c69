/*
 * Sets up and shows the form through which a declarant's NIF is changed. The constructor tells the
 * form's engine which tables and columns hold a NIF and where the database is, and leaves the form
 * a pointer back to this object. The message texts follow the form's language, and a new NIF is
 * accepted for declarants alone, if no declarant has it. Errors are trapped in each operation, and
 * those that return a bool then give false.
 */
#include "Listas/Formularios/clsModNifPrivada.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "vb/Collection.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

namespace DEKOR_2012_Listas_Formularios {

namespace {

const vb::Componente& Componente()
{
    static const vb::Componente componente;
    return componente;
}

const QString kDeclarantes = QStringLiteral("DECLARANTES");
const QString kNif = QStringLiteral("NIF");

} // namespace

// The engine belongs to the form, so the form is created in the initialiser list, before the body
// registers anything.
clsModNifPrivada::clsModNifPrivada() : frmNif(std::make_unique<F_NIF>())
{
    DEKOR_2012_Listas::clsModNifPublica& motor = *frmNif->objModNifPublica;
    motor.booAgregarTabla(QStringLiteral("PRESENTADORES"), kNif);
    motor.booAgregarTabla(QStringLiteral("PRESENTADORES"), QStringLiteral("NIF_REPR"));
    motor.booAgregarTabla(kDeclarantes, kNif);
    motor.booAgregarTabla(kDeclarantes, QStringLiteral("NIF_REPR"));
    // The declarant's counterparties have no relation to it: they move with the change.
    motor.AddDependentColumn(QStringLiteral("OPERADORES"), QStringLiteral("NIF_DECL"));
    motor.strTablaPersonas = QStringLiteral("PERSONAS");
    motor.strCampoNifPersonas = kNif;
    motor.strCampoNombrePersonas = QStringLiteral("NOMBRE");

    const VarGlobal::Globals& g = VarGlobal::Instance();
    // The path is composed once, here, so the work folder must already be set in the globals when
    // this object is built.
    frmNif->strBaseDatos = VUV_FIC::strComponerRuta(g.strCarpetaTrabajo, QStringLiteral("ZEZUVI12.MDB"));
    frmNif->intAppRevision = g.intAppRevision;
    // A plain pointer without ownership: this object owns the form, not the reverse.
    frmNif->objModNifPrivada = this;
}

clsModNifPrivada::~clsModNifPrivada()
{
    // Members are destroyed after this body, so clearing the pointer first keeps the form from
    // reaching a dying object during its own destruction.
    if (frmNif)
        frmNif->objModNifPrivada = nullptr;
}

QString clsModNifPrivada::strIdioma() const
{
    return frmNif->strIdioma;
}

bool clsModNifPrivada::booCargarMensajes()
{
    return vb::Trap(Componente(), QStringLiteral("Cargar Mensajes"), false, [&] {
        // Read at each call, so after a change of the form's language the texts stay as they were
        // until this runs again.
        const QString idioma = frmNif->strIdioma;
        DEKOR_2012_Listas::clsModNifPublica& motor = *frmNif->objModNifPublica;
        motor.strMSG_NifCoincidente = DEKOR_MAIN::strTextoMensaje(QStringLiteral("NIF"), 1, idioma);
        motor.strMSG_DeseaContinuar = DEKOR_MAIN::strTextoMensaje(QStringLiteral("NIF"), 2, idioma);
        motor.strMSG_NifNoModificado = DEKOR_MAIN::strTextoMensaje(QStringLiteral("NIF"), 3, idioma);
        frmNif->strMSG_NoSeModificoNif = DEKOR_MAIN::strTextoMensaje(QStringLiteral("VAL"), 5, idioma);
        frmNif->strMSG_NifIncorrecto = DEKOR_MAIN::strTextoMensaje(QStringLiteral("VAL"), 14, idioma);
        return true;
    });
}

bool clsModNifPrivada::booValidarNif(const QString& p_strObjeto, const QString& p_strNif, QString& p_strMensaje)
{
    return vb::Trap(Componente(), QStringLiteral("Validar Nif"), false, [&] {
        // Tested first because the query below looks in DECLARANTES alone and would say nothing
        // about another object. The message is written only on the two refusals; on success the
        // caller's string is left as it was.
        if (p_strObjeto != kDeclarantes) {
            p_strMensaje = QStringLiteral("No se puede modificar Nif del objeto '") + p_strObjeto + QStringLiteral("'.");
            return false;
        }
        if (booExisteNifDeclarantes(p_strNif)) {
            p_strMensaje = DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), 42, strIdioma());
            return false;
        }
        return true;
    });
}

// True needs at least one row. A missing connection raises an error that the trap turns into
// false, the same answer as for no rows.
bool clsModNifPrivada::booExisteNifDeclarantes(const QString& p_strNif)
{
    return vb::Trap(Componente(), QStringLiteral("Existe Nif Declarantes"), false, [&] {
        const auto& escritura = VarGlobal::Instance().objBDEscritura;
        if (!escritura)
            vb::Raise(vb::errObjectNotSet);
        QString nif = p_strNif;
        // Doubling each quote keeps it inside the SQL literal: A'1 becomes A''1, which the query
        // compares as A'1.
        nif.replace(u'\'', QStringLiteral("''"));
        vb::Collection filas;
        // A query that fails counts as no rows.
        escritura->booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM DECLARANTES WHERE NIF ='") + nif + u'\'',
                                        filas);
        return filas.Count() > 0;
    });
}

void clsModNifPrivada::ModificarNif()
{
    // Modal, so the call returns only once the form is closed or hidden.
    vb::Trap(Componente(), QStringLiteral("Modificar Nif"), [&] { frmNif->Show(forms::vbModal); });
}

} // namespace DEKOR_2012_Listas_Formularios
