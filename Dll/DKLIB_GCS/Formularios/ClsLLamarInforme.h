#pragma once
// How the restore shows the backup contents report: set the databases, the settings file, the
// backup's path and the language, add the names of the stored queries, call
// MostrarFormularioInforme (which returns once the report has closed) and read booAceptar.
#include "vb/Collection.h"

#include <QString>

namespace DKLIB_GCS_Formularios {

class ClsLLamarInforme {
public:
    ClsLLamarInforme();

    QString strIdioma;
    // True when the user accepted the restore.
    bool booAceptar = false;
    QString strBDE;
    QString strBDL;
    QString strConfiguracion;
    QString strTituloListaElementos;
    QString strTituloNumElementos;
    QString strRutaCs() const { return m_strRutaCs; }
    void SetstrRutaCs(const QString& p_strRutaCs) { m_strRutaCs = p_strRutaCs; }

    // Adds a stored query under its own name; a name given twice is refused ("Agregar Consultas").
    bool booAgregarConsultas(const QString& p_strNombreConsultas);
    // Shows the report modally and takes its answer; it stays active (BooActivo) while shown.
    void MostrarFormularioInforme();

private:
    vb::CollectionPtr m_colConsultas;
    QString m_strRutaCs;
};

} // namespace DKLIB_GCS_Formularios
