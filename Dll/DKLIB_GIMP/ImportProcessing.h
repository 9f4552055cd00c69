#pragma once
// What the import wizard's processing of a data file and its import decide without controls: the
// entities a record may belong to, the keys of the records and of their parents, the records kept,
// the counters of each entity and of the records with errors, the import log, and the parent
// chains handed to the application's importer. The wizard drives it and shows its counters.
#include "vb/Collection.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace DKLIB_GIMP {

class clsDatoImp;

class ImportProcessing {
public:
    // The counters of one entity's result row.
    struct Contadores {
        int64_t lngProcesados = 0;
        int64_t lngCorrectos = 0;
        int64_t lngErroneos = 0;
        int64_t lngRechazados = 0;
    };

    // The largest number of logged records written to the log in one run.
    static constexpr int64_t kMaximoLog = 500;

    // Starts a run over the entities (clsEntidad, in the manager's order): no kept records, every
    // counter 0, keys counted again from 1, the log file deleted (a log that is there and cannot be
    // deleted counts as a log that cannot be written: its entries are another run's).
    void Iniciar(const vb::Collection& p_colEntidades, const QString& p_strFicheroLog);

    int Entidades() const { return int(m_entidades.size()); }
    // The position (from 0) of the first entity whose record type is the format name (trimmed,
    // upper case); -1 when none.
    int lngEntidadDeFormato(const QString& p_strFormato) const;
    const QString& strNombreEntidad(int i) const { return m_entidades.at(size_t(i)).strNombre; }
    const QString& strMensajeRechazo(int i) const { return m_entidades.at(size_t(i)).strMensajeRechazo; }

    // A record of entity i is processed: its key ("K_" and the record counter) and its parent key
    // (the last key of the parent entity, "" without one); it becomes the entity's last key.
    void NuevoRegistro(int i, QString& p_strClave, QString& p_strClavePadre);
    // Fills the data collection with the record's values keyed by entity name, then those of its
    // parent, grandparent ... up to the root; False when an ancestor's current record was not kept.
    bool booAsociarDato(vb::Collection& p_colDatos, int i, const vb::CollectionPtr& p_colMac) const;
    // Keeps a record as a data item under its key.
    void AlmacenarDato(const vb::CollectionPtr& p_colMac, int i, const QString& p_strClave,
                       const QString& p_strClavePadre);
    // Counts a record ending with errors and writes its log entry while fewer than 501 were logged;
    // empties the error list either way. A log entry that cannot be written sets booLogFallido.
    void RegistrarErrores(const QString& p_strRegistro, vb::Collection& p_colErrores);

    // The data collection of an item for the importer: its values, then those of its parents up to
    // the root, each keyed by entity name.
    void ObtenerDatosImportacion(vb::Collection& p_colDatos, const clsDatoImp& p_objDato) const;

    // The kept records (clsDatoImp) in file order, keyed by strClave.
    vb::CollectionPtr mcolDatos = vb::Collection::New();
    std::vector<Contadores> colContadores;
    // Records that ended with errors: the closing row's counter.
    int64_t lngRegistrosLog = 0;
    bool booErroresRevisar = false;
    // The log of this run could not be written whole: it does not show every logged record.
    bool booLogFallido = false;
    bool mbooExiste = false;
    bool mbooHayDatos = false;

    // The progress texts of the processing.
    static QString strTextoAvance(int64_t p_lngLeidos, int64_t p_lngTamano);
    static QString strPorcentaje(int64_t p_lngLeidos, int64_t p_lngTamano);
    // The log entry of a record: its number in 7 places, the record, and its error texts.
    static QByteArray EntradaLog(int64_t p_lngNumero, const QString& p_strRegistro, const vb::Collection& p_colErrores);

private:
    struct Entidad {
        QString strNombre;
        QString strTipoRegistro;
        QString strMensajeRechazo;
        int lngPadre = -1; // the parent entity's position; -1 without one
        bool booTienePadre = false;
    };
    std::vector<Entidad> m_entidades;
    // The last key of each entity.
    std::vector<QString> m_claves;
    int64_t m_lngContador = 0;
    QString m_strFicheroLog;
};

// The lines of a data file: bytes read as Windows-1252, a line ending at CR LF, LF or CR.
class ImportFileReader {
public:
    // False when the file cannot be opened.
    bool Abrir(const QString& p_strFichero);
    bool AtEnd() const;
    // The next line without its end.
    QString LeerLinea();
    void Cerrar();

private:
    bool Rellenar();
    QFile m_fichero;
    QByteArray m_buffer;
    qsizetype m_posicion = 0;
    bool m_fin = false;
};

} // namespace DKLIB_GIMP
