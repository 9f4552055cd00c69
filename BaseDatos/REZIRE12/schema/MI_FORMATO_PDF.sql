-- Record formats of the records the print module composes its documents from, and of the additional-fields
-- block ("A") of a declarant's support line, which only the print module writes: one row per field, in ORDEN
-- within its format (TIPO_REG), and one row opening each repeated table (CONTADOR "TAB": TIPO_DATO its
-- rows, LONGITUD its field rows).
CREATE TABLE [MI_FORMATO_PDF] (
    [TIPO_REG] TEXT(20) NOT NULL,
    [ORDEN] LONG NOT NULL,
    [NOMBRE] TEXT(50),
    [LONGITUD] LONG,
    [TIPO_DATO] TEXT(20),
    [TIPO_VISOR] TEXT(100),
    [OBJETO] TEXT(50),
    [PROPIEDAD] TEXT(50),
    [CONTADOR] TEXT(10),
    [OBLIGATORIO] TEXT(1),
    [VAL_DEF] TEXT(255),
    [DESCRIPCION] TEXT(255),
    [DEFINE_REG] TEXT(1),
    CONSTRAINT [PK_MI_FORMATO_PDF] PRIMARY KEY ([TIPO_REG], [ORDEN])
);
