/*
 * Supplies what the library's classes share: the component that titles their boxes, the list of
 * message keys, and a way to let the window loop run during long releases. The component and the
 * list are built on first use and live until the program ends, so the references handed out stay
 * valid. LetEventsRun keeps no state.
 */
#include "DKLIB_GIMP/Library.h"

#include <QCoreApplication>

namespace DKLIB_GIMP {

const vb::Componente& Componente()
{
    // A local static is built once, on the first call, even when threads call together, and so
    // does not depend on the order in which other global objects are built.
    static const vb::Componente c = vb::Componente::De(QStringLiteral("DKLIB_GIMP"));
    return c;
}

const QStringList& MessageKeys()
{
    // Grouped by where the texts appear. A key added here needs its Spanish and its Basque text in
    // the reference database, and a key that is renamed has to change there and where it is looked
    // up.
    static const QStringList claves = {
        // The wizard's caption and the captions its controls take from their tags.
        QStringLiteral("M_CAPTION"),
        QStringLiteral("M_FICH"),
        QStringLiteral("M_FTO"),
        QStringLiteral("M_JUEGO"),
        QStringLiteral("M_BUSCAR"),
        QStringLiteral("M_FICHERO_DATOS"),
        QStringLiteral("M_PROCESADOS"),
        QStringLiteral("M_CORRECTOS"),
        QStringLiteral("M_ERRONEOS"),
        QStringLiteral("M_RECHAZADOS"),
        QStringLiteral("M_OTROS"),
        QStringLiteral("M_LST_RECHAZADOS"),
        QStringLiteral("M_LST_ERRORES"),
        QStringLiteral("M_ANTERIOR"),
        QStringLiteral("M_SIGUIENTE"),
        QStringLiteral("M_SALIR"),
        // The title and explanation of each step.
        QStringLiteral("M_MSG_PASO_0_TITULO"),
        QStringLiteral("M_MSG_PASO_0_EXPLICACION"),
        QStringLiteral("M_MSG_PASO_1_TITULO"),
        QStringLiteral("M_MSG_PASO_1_EXPLICACION"),
        QStringLiteral("M_MSG_PASO_2_TITULO"),
        QStringLiteral("M_MSG_PASO_2_EXPLICACION"),
        QStringLiteral("M_MSG_PASO_3_TITULO"),
        QStringLiteral("M_MSG_PASO_3_EXPLICACION"),
        // Texts of the steps, the checks and the file chooser.
        QStringLiteral("M_BYTES"),
        QStringLiteral("M_IMPORTAR"),
        QStringLiteral("M_REGISTROS_RECHAZADOS"),
        QStringLiteral("M_CONFIRMAR"),
        QStringLiteral("M_DESCARGA"),
        QStringLiteral("M_CANCELAR"),
        QStringLiteral("M_TODOS"),
        QStringLiteral("M_TEXTO"),
        QStringLiteral("M_ERROR_FALTA_FICHERO"),
        QStringLiteral("M_ERROR_FICHERO_NO_ENCONTRADO"),
        QStringLiteral("M_SELECCIONAR_FORMATO"),
        QStringLiteral("M_ERROR_SELECCION"),
        // The processing of a file and the import.
        QStringLiteral("M_ERROR_ASOCIAR"),
        QStringLiteral("M_FORMATO_NO_TRATABLE"),
        QStringLiteral("M_FORMATO_NO_TRATABLE_BIS"),
        QStringLiteral("M_FORMATO_NO_TRATABLE_ESPECIAL"),
        QStringLiteral("M_ERROR_LOG"),
        QStringLiteral("M_IMPORTANDO"),
        QStringLiteral("M_FINAL_IMPORTACION"),
        QStringLiteral("M_FICHERO_VACIO"),
        QStringLiteral("M_FICHERO_NO_FORMATO"),
        QStringLiteral("M_REGISTRO_CORTADO"),
        QStringLiteral("M_RESULTADO_ENTIDAD"),
        QStringLiteral("M_RESULTADO_SIN_AVISOS"),
        QStringLiteral("M_RESULTADO_AVISOS"),
        // The error tree and its window.
        QStringLiteral("M_LISTA_ERRORES"),
        QStringLiteral("M_CARGA_ERRORES"),
        QStringLiteral("M_ESPERE"),
        QStringLiteral("M_GENERANDO_INFORME"),
    };
    return claves;
}

// Handlers of pending events run inside this call, before it returns. Callers therefore need their
// own state in order first, as ~clsDatoImp does by dropping its values beforehand.
void LetEventsRun()
{
    // Without an application object, as in a program with no window loop, the call does nothing.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace DKLIB_GIMP
