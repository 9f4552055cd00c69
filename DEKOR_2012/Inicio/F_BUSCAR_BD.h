#pragma once
// The locator of a database file: the user points to the file, by typing its path or browsing for
// it, and the window checks that it exists and bears the expected name. In previous-exercise mode it
// asks for the previous program's user database; otherwise it shows the caller's title and message
// and also accepts, with extension DB, the name of the second database. The caller sets the public
// variables, shows it modal, then reads booAceptado and strBDE.
#include "forms/Form.h"

#include <QString>

namespace DEKOR_2012_Inicio {

class F_BUSCAR_BD : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_BUSCAR_BD();

    QString strBDE;        // in: the expected path (its file name is the one to choose); out: the chosen path
    QString strBDE_LIBRES; // a second path: shown at start when not blank; outside the mode, the DB name accepted
    bool booAceptado = false;
    QString strAplicacion; // the program's name, in the title of the previous-exercise mode
    bool booRecuperarAñoAnterior = true;
    QString strTitulo;  // outside the mode
    QString strMensaje; // outside the mode
    QString strFiltro = QStringLiteral("Todos los archivos (*.*)|*.*|Archivos de Base de Datos |*.mdb");
    QString strErrorNombreFichero = QStringLiteral("Nombre de Fichero incorrecto.");
    QString strErrorFicheroInexistente = QStringLiteral("No existe el fichero.");
    QString strIdioma = QStringLiteral("C");

protected:
    void Form_Load() override;

private:
    void cmd_Click(int Index);
    void Examinar();
    void Aceptar();
    // The information box of a refused file, titled with the window's title; the focus back to the path.
    void Rechazar(const QString& p_strMensaje);
};

} // namespace DEKOR_2012_Inicio
