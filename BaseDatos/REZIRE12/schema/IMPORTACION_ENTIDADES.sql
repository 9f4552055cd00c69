-- The entities the import manager recognises in a declaration file: each the records of one record
-- format (TIPO_REGISTRO, a format of MI_FORMATO_ENTRADA), linked to the last record of its parent
-- entity (PADRE, its own name at the root), with its texts in Spanish and Basque: its name for one
-- and for several records, the text added to a record the program rejects, and the four sentences
-- of the wizard's question about data that exist already ("-" in the first: the entity asks none).
-- ORDEN orders them everywhere.
CREATE TABLE [IMPORTACION_ENTIDADES] (
    [ENTIDAD] TEXT(50) NOT NULL PRIMARY KEY,
    [DES_CAS] TEXT(100),
    [DES_EUS] TEXT(100),
    [DES_PLURAL_CAS] TEXT(100),
    [DES_PLURAL_EUS] TEXT(100),
    [PADRE] TEXT(50),
    [LISTA_MSG_CAS] TEXT(255),
    [LISTA_MSG_EUS] TEXT(255),
    [LISTA_CODIGO] TEXT(50),
    [LISTA_CAMPO] TEXT(50),
    [TIPO_REGISTRO] TEXT(20),
    [RECHAZO_CAS] TEXT(255),
    [RECHAZO_EUS] TEXT(255),
    [FRASE1_CAS] TEXT(255),
    [FRASE2_CAS] TEXT(255),
    [FRASE3_CAS] TEXT(255),
    [FRASE4_CAS] TEXT(255),
    [FRASE1_EUS] TEXT(255),
    [FRASE2_EUS] TEXT(255),
    [FRASE3_EUS] TEXT(255),
    [FRASE4_EUS] TEXT(255),
    [ENTIDAD_ASOCIADA] TEXT(255),
    [ORDEN] LONG
);
