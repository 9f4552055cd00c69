#pragma once
// The import behind the main window's import command: the import manager with its wizard, and the
// program's importer clsImportador as the manager's application object.
#include "Inicio/IImportacion.h"

#include <memory>

namespace DKLIB_GIMP_Formularios {
class clsGesImportacion;
}

namespace DEKOR_2012_Presentacion {

class clsImportador;

// The program's importer as the main window hands it to the manager.
class AplicacionImportacion : public DEKOR_2012_Inicio::IClsImportador {
public:
    AplicacionImportacion();
    void strIdioma(const QString& p_strIdioma) override;

    const std::shared_ptr<clsImportador> objImportador;
};

// The import manager as the main window sets it up and shows it.
class GestorImportacion : public DEKOR_2012_Inicio::IGesImportacion {
public:
    GestorImportacion();
    ~GestorImportacion() override;

    // The application object must be one this library made; any other leaves the manager without one.
    void objAppImportacion(std::shared_ptr<DEKOR_2012_Inicio::IClsImportador> p_objValor) override;
    void StrFicheroINI(const QString& p_strValor) override;
    void strIdioma(const QString& p_strValor) override;
    void strModelo(const QString& p_strValor) override;
    bool booInicializar(const QString& p_strBDL) override;
    bool booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre) override;
    bool booAgregarFormato(const QString& p_strNombre, const QString& p_strBDL, const QString& p_strTablaFormato,
                           const QString& p_strDescripcion, bool p_booEditable, QString& p_strAvisoFormato) override;
    void AlImportarDatos(std::function<void()> p_Aviso) override;
    void MostrarVentana() override;

    DKLIB_GIMP_Formularios::clsGesImportacion& Gestor() const { return *m_objGestor; }

private:
    std::unique_ptr<DKLIB_GIMP_Formularios::clsGesImportacion> m_objGestor;
};

class Importacion : public DEKOR_2012_Inicio::IImportacion {
public:
    std::shared_ptr<DEKOR_2012_Inicio::IClsImportador> CrearClsImportador() override;
    std::unique_ptr<DEKOR_2012_Inicio::IGesImportacion> CrearGesImportacion() override;
};

// Installs the import for the main window's command.
void InstalarImportacion();

} // namespace DEKOR_2012_Presentacion
