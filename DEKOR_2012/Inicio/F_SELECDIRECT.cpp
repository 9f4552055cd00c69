/*
 * Lets the user walk through the folders of the machine and returns one of them. The combo box
 * offers starting points and the list shows the chain from the root to the current folder,
 * followed by its subfolders. Row numbers tie the controls to the data: a combo row indexes
 * m_unidades and a list row indexes m_rutasDir, so each pair must be filled in the same order. A
 * click in either control ends in SetDirPath, which rebuilds the list. While code refills a
 * control, m_booRellenando makes the click handlers return at once.
 */
#include "Inicio/F_SELECDIRECT.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_VAL7/General.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace DEKOR_2012_Inicio {

namespace {

using namespace forms::kind;

constexpr forms::ControlDef kControlesSelecDirect[] = {
    {"Fra", -1, Frame, {}, {120, 60, 4755, 4395}, {{"Caption", ""}, {"BackColor", 0xE0E0E0}}},
    {"Lbl",
     0,
     Label,
     {"Fra"},
     {120, 180, 4515, 255},
     {{"Caption", "Unidad o carpeta destino:"}, {"FontBold", true}, {"BackColor", 0xE0E0E0}}},
    {"Lbl", 1, Label, {"Fra"}, {120, 480, 255, 195}, {{"Caption", "/"}, {"FontSize", 7}, {"BackColor", 0xE0E0E0}}},
    {"Dir", -1, ListBox, {"Fra"}, {120, 720, 4515, 2715}, {{"TabIndex", 0}}},
    {"Lbl",
     2,
     Label,
     {"Fra"},
     {120, 3540, 4515, 255},
     {{"Caption", "Unidades:"}, {"FontBold", true}, {"BackColor", 0xE0E0E0}}},
    {"DriveListBox", -1, ComboBox, {"Fra"}, {120, 3840, 4515, 315}, {{"Style", 2}, {"TabIndex", 1}}},
    {"cmd", 0, CommandButton, {}, {120, 4620, 1455, 405}, {{"Caption", "Seleccionar"}, {"TabIndex", 2}}},
    {"cmd",
     1,
     CommandButton,
     {},
     {1770, 4620, 1455, 405},
     {{"Caption", "Cancelar"}, {"Cancel", true}, {"TabIndex", 3}}},
    {"cmd", 2, CommandButton, {}, {3420, 4620, 1455, 405}, {{"Caption", "Crear Carpeta"}, {"TabIndex", 4}}},
};

// The numbers of Visual Basic's run-time errors for a path not found and a device unavailable.
constexpr int kErrRutaNoEncontrada = 76;
constexpr int kErrDispositivoNoDisponible = 68;

// Mount points of the system's own file systems, which are no place for the user's data.
bool EsDelSistema(const QString& raiz)
{
    for (const char* prefijo : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap"}) {
        const QString p = QString::fromLatin1(prefijo);
        // The slash in the comparison keeps "/development" from matching "/dev". Removable media
        // under "/run/media/" are the exception: they match "/run" yet are not treated as system
        // mounts.
        if (raiz == p || raiz.startsWith(p + QLatin1Char('/')))
            return !raiz.startsWith(QLatin1String("/run/media/"));
    }
    return false;
}

bool EsCarpetaAccesible(const QString& ruta)
{
    const QFileInfo fi(ruta);
    // For a directory, the execute permission is the right to enter it; read permission alone
    // would only list its names.
    return fi.isDir() && fi.isReadable() && fi.isExecutable();
}

// True when `ruta` is `raiz` or lies under it.
bool EstaDentro(const QString& ruta, const QString& raiz)
{
    // The root needs its own case because adding a slash to it would give "//". For other roots
    // the slash stops "/datos2" from counting as inside "/datos".
    if (raiz == QLatin1String("/"))
        return ruta.startsWith(QLatin1Char('/'));
    return ruta == raiz || ruta.startsWith(raiz + QLatin1Char('/'));
}

QString Unir(const QString& carpeta, const QString& nombre)
{
    // The root already ends in a slash, so "/" and "home" give "/home" and not "//home".
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta + nombre : carpeta + QLatin1Char('/') + nombre;
}

} // namespace

const forms::ControlTable F_SELECDIRECT::Controles = kControlesSelecDirect;

F_SELECDIRECT::F_SELECDIRECT() : Form(QStringLiteral("F_SELECDIRECT"))
{
    SetCaption(QStringLiteral("Seleccionar directorio"));
    SetClientSize(4995, 5145);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    On("cmd_Click", &F_SELECDIRECT::cmd_Click);
    On("Dir_Click", &F_SELECDIRECT::Dir_Click);
    On("DriveListBox_Click", &F_SELECDIRECT::DriveListBox_Click);
}

forms::Label& F_SELECDIRECT::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}
forms::ListBox& F_SELECDIRECT::Dir() const
{
    return CtlAs<forms::ListBox>(QStringLiteral("Dir"));
}
forms::ComboBox& F_SELECDIRECT::DriveListBox() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("DriveListBox"));
}
forms::Frame& F_SELECDIRECT::Fra() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"));
}
forms::CommandButton& F_SELECDIRECT::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

bool F_SELECDIRECT::EsCastellano() const
{
    // A small "c" counts too, and every other value gives the Basque texts.
    return vb::UCase(strIdioma) == QLatin1String("C");
}

void F_SELECDIRECT::Form_Load()
{
    vb::Trap(vb::Componente(), QStringLiteral("Form Load"), [&] {
        PonerTextos();
        CargarUnidades();
        // The drive goes first and the folder second: choosing a combo row raises its click, which
        // moves the list to that drive's root, and SetDirPath then goes down to the requested
        // folder. Without a default path that click alone fills the list, starting from the home
        // folder's entry.
        if (!strArchivoDefecto.isEmpty()) {
            SeleccionarUnidad(strArchivoDefecto);
            SetDirPath(strArchivoDefecto);
        } else {
            vb::IgnoreErrors([&] { SeleccionarUnidad(QDir::homePath()); });
        }
        MostrarRuta(DirPath());
    });
}

// Runs at load and not in the constructor, because the caller can set strIdioma only once the
// object exists.
void F_SELECDIRECT::PonerTextos()
{
    const bool c = EsCastellano();
    SetCaption(c ? QStringLiteral("Seleccionar directorio") : QStringLiteral("Aukeratu Direktorioa"));
    Lbl(0).SetCaption(c ? QStringLiteral("Unidad o carpeta destino:")
                        : QStringLiteral("Destinoko unitatea edo karpeta:"));
    Lbl(2).SetCaption(c ? QStringLiteral("Unidades") : QStringLiteral("Unitateak"));
    cmd(0).SetCaption(c ? QStringLiteral("Seleccionar") : QStringLiteral("Aukeratu"));
    cmd(1).SetCaption(c ? QStringLiteral("Cancelar") : QStringLiteral("Utzi"));
    cmd(2).SetCaption(c ? QStringLiteral("Crear Carpeta") : QStringLiteral("Sortu Karpeta"));
}

void F_SELECDIRECT::CargarUnidades()
{
    // The root comes first, then the home folder, then the mounted volumes in sorted order. Paths
    // are cleaned before they are compared, so a volume mounted on the root or the home folder is
    // not listed twice.
    QStringList raices{QStringLiteral("/")};
    const QString inicio = QDir::cleanPath(QDir::homePath());
    if (EsCarpetaAccesible(inicio) && !raices.contains(inicio))
        raices << inicio;
    QStringList volumenes;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString raiz = QDir::cleanPath(v.rootPath());
        if (!v.isValid() || !v.isReady() || EsDelSistema(raiz) || !EsCarpetaAccesible(raiz))
            continue;
        if (!raices.contains(raiz) && !volumenes.contains(raiz))
            volumenes << raiz;
    }
    volumenes.sort();
    m_unidades = raices + volumenes;
    // Filling the combo must not set off DriveListBox_Click, which would change the current
    // folder.
    m_booRellenando = true;
    DriveListBox().Clear();
    for (const QString& u : m_unidades)
        DriveListBox().AddItem(u);
    m_booRellenando = false;
}

void F_SELECDIRECT::SeleccionarUnidad(const QString& ruta)
{
    const QString destino = QDir::cleanPath(QFileInfo(win::NativePath(ruta)).absoluteFilePath());
    int mejor = -1;
    // The longest entry that contains the path wins. With "/", "/home/u" and "/media/usb", the
    // path "/home/u/docs" lies inside the first two, and "/home/u" is chosen because it has 7
    // characters against 1.
    for (int i = 0; i < m_unidades.size(); ++i) {
        if (EstaDentro(destino, m_unidades.at(i)) &&
            (mejor < 0 || m_unidades.at(i).size() > m_unidades.at(mejor).size()))
            mejor = i;
    }
    // "/" is in the list and contains every path that begins with a slash, so this error is left
    // for a path without one.
    if (mejor < 0)
        vb::Raise(kErrDispositivoNoDisponible, QStringLiteral("Dispositivo no disponible"), QString());
    DriveListBox().SetListIndex(mejor);
}

void F_SELECDIRECT::SetDirPath(const QString& ruta)
{
    const QString carpeta = QDir::cleanPath(QFileInfo(win::NativePath(vb::Trim(ruta))).absoluteFilePath());
    // The checks come before any member or control changes, so a wrong path leaves the list and
    // the current folder as they were.
    if (vb::Trim(ruta).isEmpty() || !QFileInfo(carpeta).isDir())
        vb::Raise(kErrRutaNoEncontrada, QStringLiteral("No se ha encontrado la ruta de acceso"), QString());

    // The chain of folders from the root down to this one, each indented by its depth.
    QStringList rutas;
    QStringList textos;
    // For "/home/u" with one subfolder docs the rows are "/", "home" indented by 2, "u" by 4 and
    // "docs" by 6. The selected row, actual, is 2, the folder itself.
    const QStringList partes = carpeta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    rutas << QStringLiteral("/");
    textos << QStringLiteral("/");
    QString acumulada;
    for (int i = 0; i < partes.size(); ++i) {
        acumulada += QLatin1Char('/') + partes.at(i);
        rutas << acumulada;
        textos << QString(2 * (i + 1), QLatin1Char(' ')) + partes.at(i);
    }
    const int actual = int(rutas.size()) - 1;
    const QString sangria(2 * (partes.size() + 1), QLatin1Char(' '));
    // Hidden folders are left out because QDir::Hidden is not asked for; they can still be reached
    // through the default path.
    const QStringList hijas = QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& h : hijas) {
        rutas << Unir(carpeta, h);
        textos << sangria + h;
    }

    m_strRutaDir = carpeta;
    m_rutasDir = rutas;
    // Selecting the row would otherwise raise Dir_Click, which calls this method again.
    m_booRellenando = true;
    Dir().Clear();
    for (const QString& t : textos)
        Dir().AddItem(t);
    Dir().SetListIndex(actual);
    m_booRellenando = false;
}

// Shortens a path from the left, one folder at a time, until cabe accepts it. "/home/u/docs/2012"
// becomes "/../u/docs/2012", then "/../../docs/2012". The last folder is never cut, so the result
// may still be too wide; a text without a slash comes back unchanged.
QString F_SELECDIRECT::strAcortarRuta(const QString& ruta, const std::function<bool(const QString&)>& cabe)
{
    const int corte = int(ruta.indexOf(QLatin1Char('/')));
    if (corte < 0)
        return ruta;
    QString cabeza = ruta.left(corte + 1);
    QString cola = ruta.mid(corte + 1);
    QString texto = ruta;
    while (!cabe(texto)) {
        const int siguiente = int(cola.indexOf(QLatin1Char('/')));
        if (siguiente < 0)
            break;
        cabeza += QStringLiteral("../");
        cola = cola.mid(siguiente + 1);
        texto = cabeza + cola;
    }
    return texto;
}

void F_SELECDIRECT::MostrarRuta(const QString& ruta)
{
    forms::Label& etiqueta = Lbl(1);
    const QFont fuente = etiqueta.Font();
    // Adding 0.5 before the cast rounds the width to the nearest whole number instead of cutting
    // it.
    const auto ancho = [&fuente](const QString& t) { return int(forms::TextWidth(t, fuente) + 0.5); };
    const int limite = Fra().Width();
    const QString texto = strAcortarRuta(ruta, [&](const QString& t) { return ancho(t) <= limite; });
    etiqueta.SetCaption(texto);
    // The label is made as wide as its text, after the shortening has held that text to the
    // frame's width where it could.
    etiqueta.SetWidth(ancho(texto));
}

void F_SELECDIRECT::DriveListBox_Click()
{
    if (m_booRellenando)
        return;
    vb::Trap(vb::Componente(), QStringLiteral("Drive Change "), [&] {
        const int i = DriveListBox().ListIndex();
        if (i < 0)
            return;
        const QString unidad = m_unidades.value(i);
        // Tested again at the click, since a volume may have been unmounted after the list was
        // filled. A row outside m_unidades yields an empty path and ends here too.
        if (!EsCarpetaAccesible(unidad))
            vb::Raise(kErrDispositivoNoDisponible, QStringLiteral("Dispositivo no disponible"), QString());
        SetDirPath(unidad);
        MostrarRuta(DirPath());
    });
}

void F_SELECDIRECT::Dir_Click()
{
    if (m_booRellenando)
        return;
    vb::Trap(vb::Componente(), QStringLiteral("Dir List Box"), [&] {
        const int i = Dir().ListIndex();
        if (i < 0 || i >= m_rutasDir.size())
            return;
        // A copy and not a reference, because SetDirPath replaces m_rutasDir. The row may be an
        // ancestor or a subfolder, so one click goes up or down the tree.
        const QString entrada = m_rutasDir.at(i);
        MostrarRuta(entrada);
        SetDirPath(entrada);
    });
}

void F_SELECDIRECT::cmd_Click(int Index)
{
    vb::Trap(vb::Componente(), QStringLiteral("Click Boton"), [&] {
        switch (Index) {
        case 0:
            booAceptado = true;
            strPath = DirPath();
            Unload();
            break;
        // Cancelling leaves booAceptado and strPath as they were.
        case 1:
            Unload();
            break;
        case 2: {
            const bool c = EsCastellano();
            const QString nombre = vb::InputBox(c ? QStringLiteral("Escriba el nombre de la nueva carpeta")
                                                  : QStringLiteral("Idatzi karpeta berriaren izena"),
                                                c ? QStringLiteral("Crear Carpeta") : QStringLiteral("Sortu Karpeta"));
            // An empty name, which is also what Visual Basic's InputBox gives on Cancel, creates
            // nothing and keeps the picker open.
            if (DKLIB_VAL7::General::booStrVacio(nombre))
                break;
            const QString nueva = DKLIB_VAL7::General::strAddBS(DirPath()) + nombre;
            VUV_FIC::CrearDirectorio(nueva);
            // Enters the new folder, so that "Seleccionar" then returns it. If the folder is not
            // there after the creation, SetDirPath raises its error and the list stays on the
            // previous one.
            SetDirPath(nueva);
            MostrarRuta(DirPath());
            break;
        }
        default:
            break;
        }
    });
}

} // namespace DEKOR_2012_Inicio
