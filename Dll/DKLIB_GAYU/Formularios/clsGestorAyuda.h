#pragma once
// The help manager, the public class of the help library: shows a help document by folder, name,
// language, bookmark and kind. HTML documents ("HTML", "HTM") open in the library's help window,
// shown modally; any other kind opens in the program the desktop associates with the file. Set
// strRuta once and call MostrarAyuda, or call Ayuda with the folder.
#include <QString>
#include <QVariant>

namespace DKLIB_GAYU_Formularios {

class clsGestorAyuda {
public:
    // The folder of the help files, used by MostrarAyuda; empty until set.
    QString strRuta;

    // Shows the document and returns once the help window has closed or the document has been
    // handed to its program. The result is always empty; failures are shown, never returned.
    QVariant Ayuda(const QString& p_strRuta, const QString& p_strNombre, const QString& p_strIdioma,
                   const QString& p_strMarcador = QString(), const QString& p_strExtenFichero = QStringLiteral("HTML"));
    // Ayuda with strRuta as the folder; an error it raises is passed over.
    void MostrarAyuda(const QString& p_strNombre, const QString& p_strIdioma, const QString& p_strMarcador = QString(),
                      const QString& p_strExtenFichero = QStringLiteral("HTML"));
};

} // namespace DKLIB_GAYU_Formularios
