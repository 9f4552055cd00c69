#include "Inicio/clsGestorRed.h"

#include "Comun/VUV_FIC.h"
#include "forms/Application.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace DEKOR_2012_Inicio {

namespace {

const QString kSeccion = QStringLiteral("Configuracion Red");
const QString kTituloAviso = QStringLiteral("Ostelmark");
const QString kTituloBloqueo = QStringLiteral("Red");
constexpr int kUltimoUsuario = 9999;
constexpr int kBufferINI = 256;

QString NombreUsuario(int numero)
{
    return QStringLiteral("Usuario_%1.TXT").arg(numero, 4, 10, QLatin1Char('0'));
}

// The slot number a user name read from the table stands for, or 0 when it is no slot name: only
// such a name may lead to a file of the users folder.
int NumeroUsuario(const QString& usuario)
{
    static const QRegularExpression patron(QStringLiteral("^Usuario_([0-9]{4})\\.TXT$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = patron.match(usuario);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// True when something is at the path, a link included.
bool Existe(const QString& ruta)
{
    const QFileInfo fi(win::NativePath(ruta));
    return fi.exists() || fi.isSymLink();
}

} // namespace

clsGestorRed::clsGestorRed(const QString& programFolder)
{
    LeerConfiguracionRed(programFolder.isEmpty() ? win::ProgramFolder() : programFolder);
}

clsGestorRed::~clsGestorRed()
{
    CerrarConexion();
    LiberarUsuario();
}

bool clsGestorRed::booConectado() const
{
    if (!m_booGestionRed)
        return true;
    return m_bdRed && m_bdRed->IsOpen();
}

bool clsGestorRed::booActivo() const
{
    if (!m_booGestionRed)
        return true;
    return m_ficheroUsuario.IsLocked();
}

// The first INI file of the program folder whose "Habilitado" is "SI" or "NO" decides; the files
// are taken in name order, so that the same folder always gives the same answer.
void clsGestorRed::LeerConfiguracionRed(const QString& programFolder)
{
    m_strCarpetaUsuarios = VUV_FIC::strComponerRuta(programFolder, QStringLiteral("_Usuarios"));
    const QDir carpeta(win::NativePath(programFolder));
    const QStringList ficheros = carpeta.entryList({QStringLiteral("*.INI")}, QDir::Files, QDir::Name);
    for (const QString& nombre : ficheros) {
        const QString fichero = carpeta.filePath(nombre);
        const QString habilitado = vb::UCase(strLeerINI(fichero, QStringLiteral("Habilitado")));
        const QString carpetaUsuarios = strLeerINI(fichero, QStringLiteral("Carpeta Usuarios"));
        if (habilitado != QLatin1String("SI") && habilitado != QLatin1String("NO"))
            continue;
        m_booGestionRed = habilitado == QLatin1String("SI");
        if (!carpetaUsuarios.isEmpty())
            m_strCarpetaUsuarios = carpetaUsuarios;
        m_strFicheroINI = fichero;
        return;
    }
}

QString clsGestorRed::strLeerINI(const QString& p_strFichero, const QString& p_strClave) const
{
    return vb::Trim(win::ReadProfileString(p_strFichero, kSeccion, p_strClave, QString(), kBufferINI));
}

QString clsGestorRed::strRutaFicheroUsuario(const QString& p_strUsuario) const
{
    return VUV_FIC::strComponerRuta(m_strCarpetaUsuarios, p_strUsuario);
}

bool clsGestorRed::booInicializar()
{
    QString ninguna;
    return booInicializar(ninguna);
}

bool clsGestorRed::booInicializar(QString& p_strCarpetaUsuarios)
{
    // A second call starts again from nothing rather than keep two slots.
    CerrarConexion();
    LiberarUsuario();
    p_strCarpetaUsuarios = vb::Trim(p_strCarpetaUsuarios);
    if (!p_strCarpetaUsuarios.isEmpty())
        m_strCarpetaUsuarios = p_strCarpetaUsuarios;
    const QString carpeta = win::NativePath(m_strCarpetaUsuarios);
    QDir().mkdir(carpeta); // one level; a folder that is already there is fine
    // Without the folder no slot file can be opened: no use trying every number.
    if (m_booGestionRed && !QFileInfo(carpeta).isDir())
        return false;
    return booCrearUsuario() && booActivo();
}

bool clsGestorRed::booCrearUsuario()
{
    if (!m_booGestionRed) {
        vb::MsgBox(QStringLiteral("La Aplicación se ejecutará sin gestión de usuarios en Red.") +
                       QStringLiteral("\r\n\r\nComprobar configuración en: '") + m_strFicheroINI + QStringLiteral("'."),
                   vb::vbExclamation, kTituloAviso);
        return true;
    }
    for (int numero = 1; numero <= kUltimoUsuario; ++numero) {
        if (booAbrirFicheroUsuario(numero))
            return true;
    }
    return false;
}

// The slot file is held by an open file description lock for as long as this copy holds the slot;
// the system drops it when the copy ends, however it ends, so that a file left behind by a copy
// that died locks like a new one.
bool clsGestorRed::booAbrirFicheroUsuario(int p_intNumero)
{
    const QString usuario = NombreUsuario(p_intNumero);
    win::FileLock fichero;
    if (!fichero.TryLock(strRutaFicheroUsuario(usuario)))
        return false;
    m_ficheroUsuario = std::move(fichero);
    m_strUsuario = usuario;
    return true;
}

bool clsGestorRed::booConectarAccesoCompartido()
{
    return booConectar(false);
}

bool clsGestorRed::booConectarAccesoExclusivo()
{
    if (booConectar(true))
        return true;
    booConectar(false);
    return false;
}

// The lock the database layer holds on the file while it is open (shared for a shared open,
// exclusive for an exclusive one) is what keeps an exclusive copy alone.
bool clsGestorRed::booConectar(bool p_booExclusivo)
{
    if (!m_booGestionRed)
        return true;
    if (!booActivo()) {
        vb::MsgBox(QStringLiteral("No se puede conectar si el usuario no está dado de alta."), vb::vbExclamation,
                   forms::App::Title());
        return false;
    }
    CerrarConexion();
    if (strBD_RED.isEmpty()) {
        vb::MsgBox(QStringLiteral("Debe establecer la propiedad strBD_RED antes de utilizar la función booConectar"),
                   vb::vbExclamation, forms::App::Title());
        return false;
    }
    try {
        m_bdRed = m_motor.OpenDatabase(strBD_RED, p_booExclusivo, false);
    } catch (const vb::RuntimeError&) {
        CerrarConexion();
        return false;
    }
    BorrarBloqueosUsuario(p_booExclusivo ? QString() : m_strUsuario);
    return true;
}

bool clsGestorRed::Execute(const QString& sql, const QVariantList& params)
{
    if (!m_bdRed)
        return false;
    try {
        m_bdRed->Execute(sql, params, dao::dbFailOnError);
        m_motor.Idle();
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

bool clsGestorRed::booBloquear(QString p_strObjeto, QString p_strValor)
{
    if (!m_booGestionRed)
        return true;
    p_strObjeto = vb::Trim(vb::UCase(p_strObjeto));
    p_strValor = vb::Trim(vb::UCase(p_strValor));
    if (p_strObjeto.isEmpty()) {
        vb::MsgBox(QStringLiteral("Debe especificar el Objeto que desea bloquear."), vb::vbExclamation, kTituloBloqueo);
        return false;
    }
    if (p_strValor.isEmpty())
        p_strValor = QStringLiteral("-");
    const QString sql = QStringLiteral("INSERT INTO BLOQUEOS (OBJETO,VALOR,USUARIO) VALUES (?,?,?)");
    const QVariantList fila{p_strObjeto, p_strValor, m_strUsuario};
    // The key of (OBJETO, VALOR) makes the insert the test-and-take of the lock.
    if (Execute(sql, fila))
        return true;
    // No holder found (the insert failed for another reason, or nothing is connected) is a refusal,
    // also for a copy that has no user name to compare with.
    const QString titular = strUsuarioBloqueo(p_strObjeto, p_strValor);
    if (titular.isEmpty())
        return false;
    if (vb::Trim(vb::UCase(titular)) == vb::Trim(vb::UCase(m_strUsuario)))
        return true;
    if (booUsuarioEnLinea(titular))
        return false;
    return Execute(sql, fila);
}

void clsGestorRed::Desbloquear(QString p_strObjeto, QString p_strValor)
{
    if (!m_booGestionRed)
        return;
    p_strObjeto = vb::Trim(vb::UCase(p_strObjeto));
    p_strValor = vb::Trim(vb::UCase(p_strValor));
    if (p_strObjeto.isEmpty() && p_strValor.isEmpty()) {
        BorrarBloqueosUsuario(m_strUsuario);
        return;
    }
    if (!p_strValor.isEmpty())
        Execute(QStringLiteral("DELETE FROM BLOQUEOS WHERE OBJETO=? AND VALOR=?"), {p_strObjeto, p_strValor});
    else
        Execute(QStringLiteral("DELETE FROM BLOQUEOS WHERE OBJETO=? AND USUARIO=?"), {p_strObjeto, m_strUsuario});
}

void clsGestorRed::BorrarBloqueosUsuario(const QString& p_strUsuario)
{
    if (p_strUsuario.isEmpty())
        Execute(QStringLiteral("DELETE FROM BLOQUEOS"), {});
    else
        Execute(QStringLiteral("DELETE FROM BLOQUEOS WHERE USUARIO=?"), {p_strUsuario});
}

QString clsGestorRed::strUsuarioBloqueo(const QString& p_strObjeto, const QString& p_strValor)
{
    if (!m_bdRed)
        return QString();
    try {
        dao::RecordsetPtr rs =
            m_bdRed->OpenRecordset(QStringLiteral("SELECT USUARIO FROM BLOQUEOS WHERE OBJETO=? AND VALOR=?"),
                                   {p_strObjeto, p_strValor}, dao::dbOpenForwardOnly, dao::dbReadOnly);
        QString usuario;
        if (!rs->Eof() && !vb::IsNull(rs->Value(0)))
            usuario = rs->Value(0).toString();
        rs->Close();
        return usuario;
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

// A copy runs while it holds the lock of its slot file. When this copy gets that lock instead, the
// holder has ended: its rows and then its file go while the lock is still held, so that a copy
// taking the same slot meanwhile cannot lose its new rows, and only then the lock is let go.
bool clsGestorRed::booUsuarioEnLinea(const QString& p_strUsuario)
{
    strUsuarioenLinea.clear();
    const int numero = NumeroUsuario(p_strUsuario);
    if (numero == 0) {
        BorrarBloqueosUsuario(p_strUsuario);
        return false;
    }
    const QString ruta = strRutaFicheroUsuario(NombreUsuario(numero));
    win::FileLock prueba;
    if (!prueba.TryLockExisting(ruta)) {
        if (Existe(ruta)) {
            strUsuarioenLinea = p_strUsuario;
            return true;
        }
        BorrarBloqueosUsuario(p_strUsuario);
        return false;
    }
    BorrarBloqueosUsuario(p_strUsuario);
    QFile::remove(win::NativePath(ruta));
    prueba.Release();
    return false;
}

void clsGestorRed::CerrarConexion()
{
    Desbloquear(QString(), QString());
    if (m_bdRed) {
        try {
            m_bdRed->Close();
        } catch (const vb::RuntimeError&) {
        }
    }
    m_bdRed.reset();
}

// The file is deleted while its lock is still held: only the holder of a slot's lock deletes its
// file.
void clsGestorRed::LiberarUsuario()
{
    if (m_ficheroUsuario.IsLocked()) {
        QFile::remove(win::NativePath(m_ficheroUsuario.Path()));
        m_ficheroUsuario.Release();
    }
    m_strUsuario.clear();
}

} // namespace DEKOR_2012_Inicio
