#pragma once
// The import of declarations from files as the main window's import command runs it: the import
// manager (its wizard; the import runs inside it) and the program's importer callbacks that the
// manager calls back. Installed by the import subsystem; while none is, the menu item is disabled.
#include "Inicio/InstalledService.h"

#include <QString>
#include <functional>
#include <memory>

namespace DEKOR_2012_Inicio {

// The program's importer callbacks (clsImportador).
class IClsImportador {
public:
    virtual ~IClsImportador() = default;
    virtual void strIdioma(const QString& p_strIdioma) = 0;
};

// The import manager (clsGesImportacion): its properties, set before initialising, then its calls.
class IGesImportacion {
public:
    virtual ~IGesImportacion() = default;
    virtual void objAppImportacion(std::shared_ptr<IClsImportador> p_objValor) = 0;
    // The INI file where the wizard keeps its settings.
    virtual void StrFicheroINI(const QString& p_strValor) = 0;
    virtual void strIdioma(const QString& p_strValor) = 0;
    virtual void strModelo(const QString& p_strValor) = 0;

    // Loads the manager's configuration from the reference database.
    virtual bool booInicializar(const QString& p_strBDL) = 0;
    // Adds the rows of the statement, run on the database, as the list of that name.
    virtual bool booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre) = 0;
    // Adds an import format of the format table of the database, with its description.
    virtual bool booAgregarFormato(const QString& p_strNombre, const QString& p_strBDL,
                                   const QString& p_strTablaFormato, const QString& p_strDescripcion,
                                   bool p_booEditable, QString& p_strAvisoFormato) = 0;
    // What the wizard calls, while it is open, each time an import has stored lines in the user
    // database.
    virtual void AlImportarDatos(std::function<void()> p_Aviso) = 0;
    // Shows the import wizard and returns when the user closes it.
    virtual void MostrarVentana() = 0;
};

class IImportacion : public InstalledService<IImportacion> {
public:
    virtual ~IImportacion() = default;
    virtual std::shared_ptr<IClsImportador> CrearClsImportador() = 0;
    virtual std::unique_ptr<IGesImportacion> CrearGesImportacion() = 0;
};

} // namespace DEKOR_2012_Inicio
