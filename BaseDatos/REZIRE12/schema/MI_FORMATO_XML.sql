-- Elements of the Internet filing file: one row per element, in ORDEN, grouped by record group
-- (TIPO_REG: "R0" the presentation, "RI" and "RP" a declaration's values and data, "RC" the control
-- section). The rows of one group are consecutive in ORDEN. An element takes its value from VALOR
-- when it is not blank ("V" for an empty element), else, for FCREAC, HCREAC, HASH and VERSION, from
-- the builder, else from the value numbered CONTADOR of the record's values. TRATABLE and IMPRIMIBLE
-- ("S" or "N") go into the attributes of a data element; GENERABLE "N" leaves the element out; TABLA
-- names the table whose rows repeat it, FTO the number pattern of the row number after its name.
CREATE TABLE [MI_FORMATO_XML] (
    [TIPO_REG] TEXT(10) NOT NULL,
    [ORDEN] LONG NOT NULL,
    [NOMBRE] TEXT(50),
    [CONTADOR] TEXT(10),
    [VALOR] TEXT(255),
    [OBJETO] TEXT(50),
    [PROPIEDAD] TEXT(50),
    [TRATABLE] TEXT(10),
    [IMPRIMIBLE] TEXT(10),
    [TIPO_DATO] TEXT(20),
    [LONGITUD] TEXT(10),
    [TABLA] TEXT(50),
    [FTO] TEXT(20),
    [BILING] TEXT(10),
    [GENERABLE] TEXT(10),
    CONSTRAINT [PK_MI_FORMATO_XML] PRIMARY KEY ([ORDEN])
);
