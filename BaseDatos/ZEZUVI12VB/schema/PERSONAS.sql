-- One row per tax identifier: the person's own data, shared by every role the identifier plays
-- (declarant, presenter, legal representative of either).
CREATE TABLE [PERSONAS] (
    [NIF] TEXT(9) NOT NULL PRIMARY KEY,
    [NOMBRE] TEXT(40),
    [CARGO] TEXT(40),
    [SIGLAS] TEXT(2),
    [VIA] TEXT(50),
    [NUMERO] TEXT(5),
    [LETRA] TEXT(3),
    [ESCALERA] TEXT(3),
    [PISO] TEXT(3),
    [MANO] TEXT(3),
    [MUNICIPIO] TEXT(50),
    [COD_MUNICIPIO] LONG,
    [PROVINCIA] TEXT(30),
    [COD_PROVINCIA] LONG,
    [COD_POSTAL] TEXT(5),
    [TELEFONO] TEXT(9)
);
