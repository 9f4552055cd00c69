#pragma once
// Backup copies of the program's files: a save compresses the registered files of the work folder
// into one backup file (a text header, then the compressed bodies back to back) and proves it by
// reading it back before it takes the chosen name; a restore reads a backup file, lets the user see
// its contents and puts its file in place of the program's database, keeping the database it
// replaces in "_bak".
//
// The backup file: line 1 of 118 characters (header length 10, key 40, date 12, time 10, comment
// 40, number of files 6), one line of 63 characters per file (sub-folder 30, name 15, compressed
// size 9, original size 9), each line ended by CR LF, in Windows-1252; then the bodies. Fields are
// trimmed, then blank-padded on the right or cut to their width.
#include "DKLIB_GCS/ClsConversionBD.h"
#include "DKLIB_GCS/IVentanasCopiaSeguridad.h"
#include "vb/Collection.h"

#include <QFile>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace win {
class StagedFile;
}

namespace DKLIB_GCS {

class clsGestorCopiaSeguridad {
public:
    explicit clsGestorCopiaSeguridad(VentanasCopiaSeguridad p_Ventanas = {});

    // Written into every backup and required of every backup restored.
    QString strClave;
    // The registered files are relative to it; a restore goes into it.
    QString strCarpetaTrabajo;
    // The folder the choosers show first.
    QString strCarpetaSeleccionArchivos;
    // Used by a restore that asks for conversion.
    std::shared_ptr<ClsConversionBD> objConversorBD = std::make_shared<ClsConversionBD>();
    // Model and exercise of the proposed file name.
    QString strModelo;
    int16_t intEjercicio = 0;
    // "C" Spanish, "E" Basque.
    QString strIdioma = QStringLiteral("C");
    // Handed to the contents report of a restore.
    QString strBDLectura;
    QString strFIni;
    // Stored queries listed by the contents report; unset or empty: no report.
    vb::CollectionPtr colConsultas = vb::Collection::New();
    // Set by a restore: the copy of the program's database it kept in "_bak".
    QString strFicheroBAK;
    QString strTituloListaElementos;
    QString strTituloNumElementos;
    // The windows it shows.
    VentanasCopiaSeguridad objVentanas;

    // Registers a file (sub-folder of the work folder, name): the save stores it, and a restore puts
    // back only the files registered (by name, at the root of the work folder). Nothing is checked.
    bool booAgregarFichero(QString& p_strSubRuta, QString& p_strArchivo);
    // Asks for the backup file and writes it. p_booCancelado: the user gave up and nothing was
    // written; p_strFichero: the chosen path, empty when the file could not be written and proved.
    // False when a step failed. An existing file is replaced only by a proved one.
    bool booSalvar(QString& p_strFichero, bool& p_booCancelado);
    // Asks for a backup file and restores it: through objConversorBD when p_booUtilizarConversor,
    // else as a whole file. Every entry must name a registered file and hold a database of this
    // program, shown in the contents report; the last one replaces the registered file it names,
    // which keeps its permissions. p_booCancelado: the user gave up or did not accept the contents.
    // False when a step failed or the backup holds anything else; nothing is replaced then.
    bool booRestaurar(bool& p_booCancelado, bool p_booUtilizarConversor);

private:
    struct Fichero {
        QString SUBRUTINA;
        QString NOMBRE;
    };
    // As read from a file, the raw fixed-width texts, blanks included.
    struct Cabecera {
        QString SUBRUTINA;
        QString NOMBRE;
        QString TAMCOMP;
        QString TAMORIG;
    };

    QString strNombrePorDefecto() const;
    static QString strComponerRuta(const QString& p_strPrimera, const QString& p_strSegunda);
    static QString strAjustar(const QString& p_strValor, int p_intAncho);
    bool booRellenarCabeceras(const Fichero& p_Fichero, const QString& p_strComprimido, const QString& p_strOrigen);
    bool booAgregarFicheroBinario(const QString& p_strDestino, const QString& p_strOrigen);
    // Writes the backup into a new private file staged in place of p_strFichero (win::StagedFile),
    // finished (on disk) but not yet renamed.
    bool booCrearFichero(const QString& p_strCuerpos, const QString& p_strFichero, win::StagedFile& p_Preparado);
    bool booConcatenarFicheros(QFile& p_Destino, const QString& p_strOrigen);
    bool booComprobarCopiaSeguridad(const QString& p_strFichero);
    bool booRecuperarCabeceras(const QString& p_strFichero);
    bool booRecomponerFicheros(const QString& p_strFichero, bool p_booComparar, bool& p_booCancelado,
                               const QString& p_strCarpetaDestino, QString& p_strRestaurado);
    // The registered file (its name, trimmed) that an entry names, compared without case; empty when
    // the entry names none.
    QString strNombreRegistrado(const Cabecera& p_Cabecera) const;
    // The header just read, against the file: lengths, sizes, names (for a restore, registered ones).
    // Nothing is cut before it passed.
    bool booCabeceraValida(const QFile& p_Fichero, const QByteArray& p_Longitud, bool p_booRestaurar) const;
    bool booComprobarArchivo(const QString& p_strComprimido, const QString& p_strOrigen);
    // What a restore makes of an unpacked entry: a database of this program the user accepted, one
    // the user refused in the contents report, or a file that is no such database (after its box).
    enum class Contenido { Aceptado, Rechazado, NoValido };
    Contenido AceptarContenido(const QString& p_strFichero, const QString& p_strBase);
    bool booDescomprimirFichero(const QString& p_strDestino, const QString& p_strComprimido);
    // Copies the program's database, with its permissions, to the first free "_bak/<name><n>.BAK",
    // never over a copy that took the name meanwhile.
    bool booGuardarBaseActual(const QString& p_strBaseDatos);
    // Puts a copy of the file in place of the destination by one rename, with the destination's
    // permissions.
    bool booSustituirBaseDatos(const QString& p_strOrigen, const QString& p_strDestino);

    void PonerPuntero(int p_intPuntero);
    int Puntero() const;
    QString strMensajeDescomprimir() const;
    QString strMensajeEjercicio() const;

    QList<Fichero> colFicheros;
    QList<Cabecera> colCabeceras;
};

} // namespace DKLIB_GCS
