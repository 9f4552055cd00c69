-- Named SQL connections: which property of which object fills which column of which table.
CREATE TABLE [INTERFACES_BAS] (
    [CONEXION] TEXT(50) NOT NULL,
    [TABLA] TEXT(50) NOT NULL,
    [CAMPO] TEXT(50) NOT NULL,
    [CLAVE] TEXT(1),
    [OBJETO] TEXT(50),
    [PROPIEDAD] TEXT(50),
    [TIPO_BAS] TEXT(3),
    CONSTRAINT [PK_INTERFACES_BAS] PRIMARY KEY ([CONEXION], [TABLA], [CAMPO])
);
