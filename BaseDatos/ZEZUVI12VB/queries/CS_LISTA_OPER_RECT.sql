SELECT [D].[NIF], [D].[SECUENCIA], [D].[EJERCICIO], [D].[PERIODO],
    1 + (SELECT Count(*) FROM [OPERACIONES] AS [O]
        WHERE [O].[NIF_DECL] = [D].[NIF] AND [O].[EJER_DECL] = [D].[EJERCICIO]
            AND [O].[PERIODO_DECL] = [D].[PERIODO] AND [O].[SECUENCIA] = [D].[SECUENCIA])
    + (SELECT Count(*) FROM [RECTIFICACIONES] AS [R]
        WHERE [R].[NIF_DECL] = [D].[NIF] AND [R].[EJER_DECL] = [D].[EJERCICIO]
            AND [R].[PERIODO_DECL] = [D].[PERIODO] AND [R].[SECUENCIA] = [D].[SECUENCIA])
    + (SELECT Count(*) FROM [RECTIFICACIONES] AS [R2]
        WHERE [R2].[NIF_DECL] = [D].[NIF] AND [R2].[EJER_DECL] = [D].[EJERCICIO]
            AND [R2].[PERIODO_DECL] = [D].[PERIODO] AND [R2].[SECUENCIA] = [D].[SECUENCIA]
            AND (Nz([R2].[NIF_COM_D], '') COLLATE BINARY <> Nz([R2].[NIF_COM_R], '')
                OR Nz([R2].[CLAVE_D], '') COLLATE BINARY <> Nz([R2].[CLAVE_R], '')
                OR Nz([R2].[COD_PAIS_D], '') COLLATE BINARY <> Nz([R2].[COD_PAIS_R], '')
                OR Nz([R2].[NOMBRE_D], '') COLLATE BINARY <> Nz([R2].[NOMBRE_R], ''))) AS [NUM_TOTAL_REG]
FROM [DECLARACIONES] AS [D]
