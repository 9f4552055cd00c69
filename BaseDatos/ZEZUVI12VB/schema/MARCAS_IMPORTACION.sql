-- The identifiers of imported declarations: tax identifier, exercise and period code joined.
CREATE TABLE [MARCAS_IMPORTACION] (
    [IDENTIFICADOR] TEXT(50) NOT NULL PRIMARY KEY
);
