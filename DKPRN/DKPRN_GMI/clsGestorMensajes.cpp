/*
 * Fills a message store from one query and answers texts from it. Both steps are trapped, so a
 * failure comes back as False or as an empty text, and booCargarMensajes has to run before
 * strMensaje can find anything.
 */
#include "DKPRN_GMI/clsGestorMensajes.h"

#include "Comun/VUV_BAS.h"
#include "DKPRN_GMI/Componente.h"
#include "DKPRN_GMI/clsTablaMensajes.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKPRN_GMI {

clsGestorMensajes::clsGestorMensajes() : objTabla(std::make_unique<clsTablaMensajes>()) {}

clsGestorMensajes::~clsGestorMensajes() = default;

bool clsGestorMensajes::booCargarMensajes(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla)
{
    return vb::Trap(Componente(), QStringLiteral("Cargar Tabla"), false, [&] {
        // The store is emptied before the query, so a failed reload leaves no messages rather than
        // the old ones.
        objTabla->Clear();
        objTabla->strCampoCas = QStringLiteral("DES_CAS");
        objTabla->strCampoEus = QStringLiteral("DES_EUS");
        const vb::CollectionPtr filas =
            VUV_BAS::colConsultaDAO(p_Dtb,
                                    QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("] ORDER BY [") +
                                        QStringLiteral("CODIGO") + QStringLiteral("]"),
                                    0, QString(), true, false, false);
        if (!filas)
            return false;
        bool correcto = true;
        for (const QVariant& item : *filas) {
            const vb::CollectionPtr fila = vb::ToCollection(item);
            const vb::Collection& columnas = vb::Establecido(fila);
            // The row is handed over whole, so the texts of both languages go in under one type
            // and code.
            if (!objTabla->booAgregarMensaje(columnas.ItemText(QStringLiteral("TIPO")),
                                             columnas.ItemText(QStringLiteral("CODIGO")), fila))
                correcto = false;
        }
        return correcto;
    });
}

QString clsGestorMensajes::strMensaje(const QString& p_strCodigo, const QString& p_strTipo, const QString& p_strIdioma)
{
    return vb::Trap(Componente(), QStringLiteral("Obtener Mensaje"), QString(), [&] {
        const QString codigo = vb::Trim(vb::UCase(p_strCodigo));
        const QString tipo = vb::Trim(vb::UCase(p_strTipo));
        QString idioma = vb::Trim(vb::UCase(p_strIdioma));
        // Only "E", after the trimming and upper-casing, selects Basque: " e" does, while "",
        // "EUS" or "X" give Spanish.
        if (idioma != QLatin1String("E"))
            idioma = QStringLiteral("C");
        return vb::Trim(objTabla->strMensaje(tipo, codigo, idioma));
    });
}

} // namespace DKPRN_GMI
