#pragma once
// The windows the backup manager shows, reached through small interfaces so that the manager needs
// no window library: the save chooser, the restore chooser, the contents report and the mouse
// pointer. The backup library's windows implement them; tests put stand-ins in their place.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace DKLIB_GCS {

// The save chooser: the folder and name of the backup file to write.
class ISelectorGuardar {
public:
    virtual ~ISelectorGuardar() = default;
    // Shown modally in the language ("E" Basque), at the folder, with the proposed name. True when
    // the user accepted, with the chosen path in p_strArchivoEscogido.
    virtual bool booElegir(const QString& strIdioma, const QString& strPathDefecto, const QString& strArchivoDefecto,
                           QString& p_strArchivoEscogido) = 0;
};

// A file type the restore chooser lists: its pattern and its Spanish and Basque descriptions.
struct ExtensionCopia {
    QString strWildCard;
    QString strDes_Cas;
    QString strDes_Eus;
};

// The restore chooser: the backup file to restore.
class ISelectorRestaurar {
public:
    virtual ~ISelectorRestaurar() = default;
    // Shown modally in the language, at the folder, listing the file types. True when the user
    // accepted, with the chosen path in p_strArchivoEscogido.
    virtual bool booElegir(const QString& strIdioma, const QString& strPathDefecto,
                           const QList<ExtensionCopia>& colExtensiones, QString& p_strArchivoEscogido) = 0;
};

// What the contents report of a backup is given.
struct DatosInformeCopia {
    QString strBDL;           // reference database
    QString strConfiguracion; // settings file
    QString strRutaCs;        // the backup file
    QString strIdioma;
    QString strBDE;           // the database unpacked from the backup
    QStringList colConsultas; // stored queries listed, in order
    QString strTituloListaElementos;
    QString strTituloNumElementos;
};

// The contents report shown before a restore.
class IInformeCopia {
public:
    virtual ~IInformeCopia() = default;
    // Shows the report modally; True when the user accepted the restore.
    virtual bool booAceptarContenido(const DatosInformeCopia& p_Datos) = 0;
};

// The mouse pointer over the program's windows.
inline constexpr int kPunteroDefecto = 0;
inline constexpr int kPunteroReloj = 11;

class IPunteroRaton {
public:
    virtual ~IPunteroRaton() = default;
    virtual int MousePointer() const = 0;
    virtual void SetMousePointer(int p_intPuntero) = 0;
};

// The windows of one manager. A chooser or report that is missing fails the call that needs it
// (error 91); without a pointer none is shown.
struct VentanasCopiaSeguridad {
    std::shared_ptr<ISelectorGuardar> objSelectorGuardar;
    std::shared_ptr<ISelectorRestaurar> objSelectorRestaurar;
    std::shared_ptr<IInformeCopia> objInforme;
    std::shared_ptr<IPunteroRaton> objPuntero;
};

} // namespace DKLIB_GCS
