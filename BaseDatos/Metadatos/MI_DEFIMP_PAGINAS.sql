-- The pages of each printed document: ANEXO "S" for an annex page, ORIENTACION 1 portrait or 2
-- landscape, FONDO the picture of the folder _WMF printed under the page (empty: none).
CREATE TABLE [MI_DEFIMP_PAGINAS] (
    [DOCUMENTO] TEXT(20) NOT NULL,
    [PAGINA] TEXT(20) NOT NULL,
    [ORDEN] LONG,
    [ANEXO] TEXT(1),
    [ORIENTACION] SHORT,
    [FONDO] TEXT(255),
    CONSTRAINT [PK_MI_DEFIMP_PAGINAS] PRIMARY KEY ([DOCUMENTO], [PAGINA])
);
