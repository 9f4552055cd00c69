-- The record types the declaration-file viewer shows: a record format (TIPO_REG, a format of
-- MI_FORMATO_ENTRADA), its parent type in collective and in individual files ("RAIZ": the top of the
-- tree), whether it occurs only in collective files ("S"), the field shown beside its description.
CREATE TABLE [VISOR_REGISTROS_TRATABLES] (
    [TIPO_REG] TEXT(20) NOT NULL PRIMARY KEY,
    [PADRE_COLECTIVA] TEXT(20),
    [PADRE_INDIVIDUAL] TEXT(20),
    [EXCLUSIVO_COLECTIVAS] TEXT(1),
    [CAMPO_CONTENIDO] TEXT(50),
    [DES_CAS] TEXT(100),
    [DES_EUS] TEXT(100)
);
