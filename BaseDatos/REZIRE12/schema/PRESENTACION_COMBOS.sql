-- The filters of the presentation manager's selection screen: the list column whose code filters and
-- the one whose text is shown (CAMPO of PRESENTACION_CAMPOS), the label in each language, an
-- all-values entry ("S"), the width in twips and the order on the screen.
CREATE TABLE [PRESENTACION_COMBOS] (
    [NOMBRE] TEXT(30) NOT NULL PRIMARY KEY,
    [DES_CAS] TEXT(100),
    [DES_EUS] TEXT(100),
    [CAMPO_CODIGO] TEXT(30),
    [CAMPO_DESCRIPCION] TEXT(30),
    [OPCION_TODOS] TEXT(1),
    [ANCHURA] LONG,
    [ORDEN] LONG
);
