#pragma once
// Housekeeping tasks left for the next start: PROG_TASKS.TXT of the program folder holds one task a
// line ("command|path"). Each start carries them out, keeps the lines that failed for the next start
// and deletes the file when none is left.
//
// Anyone who can write the program folder can write that file, so a task's path is acted on only
// when it is absolute, has no ".." component, is reached through no symbolic link below the folder
// that holds it, and lies below the program folder or the work folder (VarGlobal); a folder that is
// the root, a folder of the system or the user's home (or one above it) holds no task's path. Any
// other path makes the task fail without touching anything; its line stays in the file. Entries are
// removed through the open folder that holds them, by their names as stored: a name holding "\" is a
// name, never a path.
//
// Each line is read as UTF-8 when it is valid UTF-8, else as Windows-1252. A line whose path does
// not exist as read, but does as the other reading of the same bytes, keeps its line untouched.
#include "vb/Collection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace win {
class FolderHandle;
}

namespace DEKOR_2012_Inicio {

class clsProcesadorTareas {
public:
    // The program folder is the folder of the running program unless another is given.
    explicit clsProcesadorTareas(const QString& programFolder = QString());

    // Carries out the tasks of the program folder's PROG_TASKS.TXT. A file that cannot be read or
    // written back is left as it was, after a box titled "QJ_ProcesarTareasPendientes".
    void QJ_ProcesarTareasPendientes();
    // Appends to PROG_TASKS.TXT of the given folder (created when missing) the task that removes this
    // program's folder. Errors are passed over silently.
    void ACTTZK_RegistrarBorradoCarpetaEjecucion(QString p_strCarpetaPrograma);
    // Empties the list and adds the names of the sub-folders of the folder that match "WZSE*.TMP"
    // (symbolic links excluded); none for a folder that does not exist. False after a box titled
    // "booOLC_WZSE" when the folder cannot be read.
    bool booOLC_WZSE(QString p_strCarpeta, vb::Collection& p_Lista);

private:
    bool booProcesarTarea(const QString& p_strLinea);
    static QString strCampo(const QStringList& campos, int n);
    bool booBorrarCarpetaVacia(const QString& p_strCarpeta);
    bool booBorrarFicheroTarea(const QString& p_strFichero);
    bool booBorrarCarpetaVaciaTarea(const QString& p_strCarpeta);
    bool booBorrarCarpetaSimple(const QString& p_strCarpeta);
    void ProcesarCarpetasWZSE();

    // The folder of the program or work folder the task may act in for the path, "" when none
    // (see the class comment).
    QString strRaizPermitida(const QString& p_strRuta) const;
    bool booRutaPermitida(const QString& p_strRuta) const { return !strRaizPermitida(p_strRuta).isEmpty(); }
    // Opens the folder that holds the path's last entry, from its permitted folder down without
    // following a link, and gives that entry's name. `p_booFalta`: a folder on the way is missing.
    bool booAbrirPadre(const QString& p_strRuta, win::FolderHandle& p_Padre, QByteArray& p_Nombre,
                       bool& p_booFalta) const;

    QString m_strCarpetaPrograma;
};

} // namespace DEKOR_2012_Inicio
