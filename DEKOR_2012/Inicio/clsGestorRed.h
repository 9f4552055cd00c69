#pragma once
// Network mode: several running copies of the program share one user database in a network folder.
// Each copy holds a user slot, the file Usuario_NNNN.TXT of the users folder, locked while it runs;
// the slot file's name is the copy's user name. Record locks are rows (object, value, user) of table
// BLOQUEOS of the network file, which every copy keeps open shared; what must run alone opens it
// exclusively. A lock held by a copy that no longer runs is found through its slot file and cleared.
// Network management can be switched off in an INI file of the program folder (section
// "Configuracion Red", key "Habilitado"); then every connection and lock succeeds and nothing is
// opened.
#include "dao/Dao.h"
#include "win/FileLock.h"

#include <QString>

namespace DEKOR_2012_Inicio {

class clsGestorRed {
public:
    // Reads the switch from the INI files of `programFolder`, where the users folder "_Usuarios" is
    // by default; the folder of the running program unless another is given.
    explicit clsGestorRed(const QString& programFolder = QString());
    // Drops this copy's lock rows, closes the network file and gives up the slot (its file deleted).
    ~clsGestorRed();
    clsGestorRed(const clsGestorRed&) = delete;
    clsGestorRed& operator=(const clsGestorRed&) = delete;

    // Full path of the network file; set before connecting.
    QString strBD_RED;
    // Set when a lock meets another copy's row: that copy's user name while it runs, else "".
    QString strUsuarioenLinea;

    // With management off, True; otherwise the network file is open.
    bool booConectado() const;
    // With management off, True; otherwise a slot is held.
    bool booActivo() const;
    // Whether network management is on (the switch read when this object was made).
    bool booGestionRed() const { return m_booGestionRed; }
    // The user name of this copy (the name of its slot file); "" while it holds none.
    const QString& UserName() const { return m_strUsuario; }

    // Sets up the users folder (the trimmed argument, when not empty, replaces it; the caller's
    // variable is trimmed too) and takes the first free slot of 1 to 9999.
    bool booInicializar(QString& p_strCarpetaUsuarios);
    bool booInicializar();
    // Opens the network file shared, or exclusively; entering either drops this copy's lock rows,
    // the exclusive one every row. A refused exclusive access reconnects shared and gives False.
    bool booConectarAccesoCompartido();
    bool booConectarAccesoExclusivo();
    // Locks the value of an object (both upper-cased and trimmed; an empty value is "-"). False while
    // a running copy holds it (strUsuarioenLinea names that copy); a lock of a copy that no longer
    // runs is cleared, with every other row of that copy, and taken.
    bool booBloquear(QString p_strObjeto, QString p_strValor);
    // Removes the lock of an object and value, whoever holds it; with an empty value, this copy's
    // locks of the object; with both empty, every lock of this copy.
    void Desbloquear(QString p_strObjeto, QString p_strValor);

private:
    void LeerConfiguracionRed(const QString& programFolder);
    QString strLeerINI(const QString& p_strFichero, const QString& p_strClave) const;
    QString strRutaFicheroUsuario(const QString& p_strUsuario) const;
    bool booCrearUsuario();
    bool booAbrirFicheroUsuario(int p_intNumero);
    bool booConectar(bool p_booExclusivo);
    void BorrarBloqueosUsuario(const QString& p_strUsuario);
    QString strUsuarioBloqueo(const QString& p_strObjeto, const QString& p_strValor);
    bool booUsuarioEnLinea(const QString& p_strUsuario);
    void CerrarConexion();
    void LiberarUsuario();
    // Runs one statement on the network file with its values bound; false when it fails.
    bool Execute(const QString& sql, const QVariantList& params);

    QString m_strUsuario;
    win::FileLock m_ficheroUsuario;
    dao::DBEngine m_motor;
    dao::DatabasePtr m_bdRed;
    QString m_strCarpetaUsuarios;
    bool m_booGestionRed = true;
    QString m_strFicheroINI;
};

} // namespace DEKOR_2012_Inicio
