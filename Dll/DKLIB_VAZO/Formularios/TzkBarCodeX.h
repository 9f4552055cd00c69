#pragma once
// The one-dimensional barcode control of the windows' tables: its properties by their names, the
// methods paintBarcode, saveToBMP and setSize, and the symbol shown on the control. Its kind for the
// tables is kTzkBarCodeX.
#include "DKLIB_VAZO/Formularios/SuperficieCodigoBarras.h"
#include "forms/ControlTable.h"
#include "forms/Controls.h"

#include <QMap>
#include <QVariantMap>

class QLabel;

namespace DKLIB_VAZO_Formularios {

class TzkBarCodeX : public forms::UserControl {
    Q_OBJECT
public:
    explicit TzkBarCodeX(const forms::ControlInit& init);

    SuperficieCodigoBarras& Superficie() { return m_superficie; }

    // Paints the symbol on an image of the control's size and shows it.
    void paintBarcode();
    int16_t saveToBMP(const QString& nombre);
    // The control's height, then its width, in twips.
    void setSize(int16_t ancho, int16_t alto);

    // The stored properties, by their stored names (compared without regard to case). A value that
    // cannot be converted is passed over and keeps the property as it was.
    void ReadProperties(const QVariantMap& almacen);
    QVariantMap WriteProperties() const;

private:
    void AjustarSuperficie();
    void Mostrar();

    SuperficieCodigoBarras m_superficie;
    QLabel* m_vista = nullptr;
    QMap<QString, qint64> m_coloresVB;
    QString m_fuente = QStringLiteral("MS Sans Serif");
};

inline constexpr forms::ControlKind kTzkBarCodeX = forms::KindOf<TzkBarCodeX>("TzkBarCodeX");

} // namespace DKLIB_VAZO_Formularios
