-- Record locks of network mode: one row per locked object and value, held by the user name (the
-- slot file name) of the running copy that took it. The key makes two copies' locks of the same
-- object and value exclusive.
CREATE TABLE [BLOQUEOS] (
    [OBJETO] TEXT(50) NOT NULL,
    [VALOR] TEXT(100) NOT NULL,
    [USUARIO] TEXT(50),
    CONSTRAINT [PK_BLOQUEOS] PRIMARY KEY ([OBJETO], [VALOR])
);
