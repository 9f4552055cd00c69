-- The columns of the backup contents report, one per field of the template's view
-- RESUMEN_DECLARANTES and in its order (the report takes a row's values by position): the field's
-- name, its type (one beginning "IM" is an amount), the column's width in twips, its alignment
-- ("C", "D", else left), titles and descriptions in Spanish and Basque, visibility and ORDEN.
CREATE TABLE [COPIASEGURIDAD_CAMPOS] (
    [CAMPO] TEXT(30) NOT NULL PRIMARY KEY,
    [TIPO] TEXT(10),
    [LONGITUD] LONG,
    [ALINEACION] TEXT(1),
    [TIT_CAS] TEXT(50),
    [TIT_EUS] TEXT(50),
    [DES_CAS] TEXT(100),
    [DES_EUS] TEXT(100),
    [VISIBLE] TEXT(1),
    [ORDEN] LONG
);
