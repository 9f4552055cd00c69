-- The columns of the presentation manager's declarations list: the field of the list query (LST06)
-- in each language, titles and descriptions, printed width and alignment ("C", "D", else left),
-- visibility, sorting, place in the initial sort order, formatting ("IMPORTE") and type ("STR" quotes
-- the filter value). ORDEN gives the order of the columns.
CREATE TABLE [PRESENTACION_CAMPOS] (
    [CAMPO] TEXT(30) NOT NULL PRIMARY KEY,
    [TIPO] TEXT(10),
    [LONGITUD] LONG,
    [ALINEACION] TEXT(1),
    [DES_CAS] TEXT(100),
    [DES_EUS] TEXT(100),
    [VISIBLE] TEXT(1),
    [ORDENABLE] TEXT(1),
    [ORDEN_INICIAL] LONG,
    [TIT_CAS] TEXT(50),
    [TIT_EUS] TEXT(50),
    [FORMATEO] TEXT(20),
    [CAMPO_TABLA_CAS] TEXT(30),
    [CAMPO_TABLA_EUS] TEXT(30),
    [ORDEN] LONG
);
