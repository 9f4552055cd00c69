-- The lists of a page: detail lines on the page and on each annex sheet, and the annex page where
-- a list goes on.
CREATE TABLE [MI_DEFIMP_LISTAS] (
    [DOCUMENTO] TEXT(20) NOT NULL,
    [PAGINA] TEXT(20) NOT NULL,
    [ID_LISTA] TEXT(50) NOT NULL,
    [LINEAS_PAGINA] LONG,
    [LINEAS_ANEXO] LONG,
    [PAGINA_ANEXO] TEXT(20),
    CONSTRAINT [PK_MI_DEFIMP_LISTAS] PRIMARY KEY ([DOCUMENTO], [PAGINA], [ID_LISTA])
);
