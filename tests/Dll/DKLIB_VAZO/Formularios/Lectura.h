#pragma once
// Reading painted symbols back: ZXingReader over the image with a white border, and the element
// widths of one pixel row.
#include <QImage>
#include <QList>
#include <QString>

namespace lectura {

struct Descodificado {
    QString formato;       // "" when nothing was read
    QString texto;
    QString identificador; // the symbology identifier, "]C1" for GS1-128
};

// ZXingReader's reading of the image, surrounded by a white border of 40 pixels.
Descodificado Descodificar(const QImage& imagen, const QString& carpeta);

// The widths in pixels of the alternating bar and space runs of row y, from the first bar to the
// last one.
QList<int> Anchos(const QImage& imagen, int y);

// Code 128 values of a run of widths in modules (6 elements a symbol, 7 for the stop, 106).
QList<int> Valores128(const QList<int>& modulos);

} // namespace lectura
