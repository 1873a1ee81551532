-- Sample embedded database for utlinterf (SQLite dialect).
--
-- scripts/run.sh feeds it to the sqlite3 tool to create sample/utlinterf.db
-- when that file is missing (delete the file to have it made again).
--
-- An "interface" describes how the accounting suite imports or exports a
-- text file: a header row in V_TA_INTERFACES and child rows in four tables
-- keyed by the interface's name. utlinterf copies all of them under a new
-- name.
--
-- Deliberate oddities, as found in real installations:
--   * the BANCOS interface is stored with blanks around its name
--     ('  BANCOS ') in the header and in some child tables, and without them
--     in others, so a lookup must trim the key;
--   * STOCK has a NULL Exporta;
--   * some optional columns are NULL, some texts carry accents, an
--     apostrophe, or a semicolon;
--   * ASIENTOS' IMPORTE_MAXIMO has more digits than a double holds
--     (SQLite keeps 12345678901234.5678 rounded);
--   * dates are ISO 'YYYY-MM-DD' text, as SQLite keeps them.
--
-- The V_ names are views over the suite's tables in a real installation;
-- here they are plain tables without keys or indexes, as a view has none.
-- TA_CONFIGURACION holds one row per key, hence its primary key.

BEGIN;

CREATE TABLE V_TA_INTERFACES (
  NOMBRE          VARCHAR(50) NOT NULL,
  DESCRIPCION     VARCHAR(100),
  TIPO            CHAR(1),        -- 'I' importación, 'E' exportación
  Exporta         SMALLINT,       -- 1 sí, 0 no; NULL en datos viejos
  ARCHIVO         VARCHAR(255),
  SEPARADOR       CHAR(1),        -- NULL: ancho fijo (ver POSICION)
  CON_ENCABEZADO  SMALLINT DEFAULT 0,
  FECHA_ALTA      DATE,
  USUARIO_ALTA    VARCHAR(20),
  IMPORTE_MAXIMO  NUMERIC(18,4),
  OBSERVACIONES   TEXT
);

CREATE TABLE V_TA_INTERFACES_DETALLE (
  INTERFACE           VARCHAR(50) NOT NULL,
  ORDEN               INTEGER,
  CAMPO               VARCHAR(50),
  DESCRIPCION         VARCHAR(100),
  TIPO_DATO           VARCHAR(10),  -- TEXTO, NUMERO, IMPORTE, FECHA
  LONGITUD            INTEGER,
  DECIMALES           SMALLINT,
  POSICION            INTEGER,      -- sólo en archivos de ancho fijo
  FORMATO             VARCHAR(20),
  OBLIGATORIO         SMALLINT DEFAULT 0,
  VALOR_DEFECTO       VARCHAR(50),
  TABLA_DESTINO       VARCHAR(50),
  FECHA_MODIFICACION  DATE
);

CREATE TABLE V_TA_INTERFACES_AsignacionCampos (
  INTERFACE      VARCHAR(50) NOT NULL,
  ORDEN          INTEGER,
  CAMPO_ARCHIVO  VARCHAR(50),
  TABLA          VARCHAR(50),
  CAMPO_TABLA    VARCHAR(50),
  EXPRESION      VARCHAR(255),
  ES_CLAVE       SMALLINT DEFAULT 0,
  FACTOR         NUMERIC(18,4)
);

CREATE TABLE V_TA_Interfaces_Equivalencia (
  INTERFACE      VARCHAR(50) NOT NULL,
  CAMPO          VARCHAR(50),
  VALOR_ORIGEN   VARCHAR(50),
  VALOR_DESTINO  VARCHAR(50),
  DESCRIPCION    VARCHAR(100),
  ACTIVO         SMALLINT DEFAULT 1,
  FECHA_DESDE    DATE,
  FECHA_HASTA    DATE
);

CREATE TABLE V_TA_INTERFACES_FILTROS (
  NOMBRE_INTERFACE  VARCHAR(50) NOT NULL,
  ORDEN             INTEGER,
  CAMPO             VARCHAR(50),
  OPERADOR          VARCHAR(10),  -- =, <>, >=, <=, LIKE, ENTRE
  VALOR             VARCHAR(100),
  VALOR_HASTA       VARCHAR(100),
  CONECTOR          VARCHAR(2),   -- Y, O
  IMPORTE_MINIMO    NUMERIC(18,4),
  FECHA_DESDE       DATE
);

CREATE TABLE TA_CONFIGURACION (
  CLAVE  VARCHAR(100) NOT NULL PRIMARY KEY,
  VALOR  VARCHAR(255) NULL
);

-- ---------------------------------------------------------------------------
-- Headers
-- ---------------------------------------------------------------------------

INSERT INTO V_TA_INTERFACES
  (NOMBRE, DESCRIPCION, TIPO, Exporta, ARCHIVO, SEPARADOR, CON_ENCABEZADO,
   FECHA_ALTA, USUARIO_ALTA, IMPORTE_MAXIMO, OBSERVACIONES)
VALUES
  ('VENTAS', 'Exportación de comprobantes de venta al estudio contable', 'E', 1,
   'C:\Interfaces\Salida\ventas_AAAAMM.txt', ';', 1,
   '2019-03-11', 'MGARCIA', 9999999.9900,
   'Formato pedido por el estudio contable D''Angelo; un comprobante por línea.'),
  ('COMPRAS', 'Importación de facturas de proveedores', 'I', 0,
   'C:\Interfaces\Entrada\compras.csv', ',', 1,
   '2019-03-11', 'MGARCIA', 5000000.0000, NULL),
  ('CASH-FLOW', 'Flujo de fondos proyectado por semana', 'E', 1,
   '\\servidor\finanzas\cashflow.txt', '|', 0,
   '2020-07-01', 'LPEREZ', NULL,
   'Incluye cheques diferidos en cartera.'),
  ('ASIENTOS', 'Importación de asientos contables (ancho fijo)', 'I', 0,
   'C:\Interfaces\Entrada\asientos.prn', NULL, 0,
   '2018-11-05', 'ADMIN', 12345678901234.5678,
   'Archivo de ancho fijo generado por el sistema de sueldos.'),
  ('  BANCOS ', 'Importación de extractos bancarios', 'I', 0,
   'C:\Interfaces\Entrada\extracto_banco.txt', ';', 1,
   '2021-02-15', 'LPEREZ', 250000.5000,
   'Cargado a mano por el banco: el nombre quedó con espacios.'),
  ('STOCK', 'Exportación de existencias por depósito', 'E', NULL,
   'C:\Interfaces\Salida\stock.txt', ';', 1,
   '2017-06-30', 'ADMIN', NULL, NULL),
  ('CLIENTES', 'Importación del padrón de clientes', 'I', 0,
   'C:\Interfaces\Entrada\clientes.csv', ';', 1,
   '2022-01-10', 'JROMERO', NULL,
   'Razón social en mayúsculas; CUIT sin guiones.'),
  ('RETENCIONES', 'Exportación de retenciones de IVA y Ganancias (SICORE)', 'E', 1,
   'C:\Interfaces\Salida\sicore_AAAAMM.txt', NULL, 0,
   '2023-05-02', 'JROMERO', 1500000.0000, NULL);

-- ---------------------------------------------------------------------------
-- Field layout of each file
-- ---------------------------------------------------------------------------

INSERT INTO V_TA_INTERFACES_DETALLE
  (INTERFACE, ORDEN, CAMPO, DESCRIPCION, TIPO_DATO, LONGITUD, DECIMALES,
   POSICION, FORMATO, OBLIGATORIO, VALOR_DEFECTO, TABLA_DESTINO, FECHA_MODIFICACION)
VALUES
  ('VENTAS', 1, 'FECHA_EMISION',    'Fecha de emisión',            'FECHA',   10, NULL, NULL, 'dd/MM/yyyy', 1, NULL,   'VENTAS_CAB', '2019-03-11'),
  ('VENTAS', 2, 'TIPO_COMPROBANTE', 'Tipo de comprobante (FA, FB, NC, ND)', 'TEXTO', 2, NULL, NULL, NULL, 1, 'FA', 'VENTAS_CAB', '2019-03-11'),
  ('VENTAS', 3, 'PUNTO_VENTA',      'Punto de venta',              'NUMERO',   5, 0,    NULL, '00000',      1, '1',    'VENTAS_CAB', '2019-03-11'),
  ('VENTAS', 4, 'NRO_COMPROBANTE',  'Número de comprobante',       'NUMERO',   8, 0,    NULL, '00000000',   1, NULL,   'VENTAS_CAB', '2019-03-11'),
  ('VENTAS', 5, 'CUIT_CLIENTE',     'CUIT del cliente',            'TEXTO',   11, NULL, NULL, NULL,         1, NULL,   'VENTAS_CAB', '2019-03-11'),
  ('VENTAS', 6, 'IMPORTE_NETO',     'Importe neto gravado',        'IMPORTE', 15, 2,    NULL, '#0.00',      1, '0',    'VENTAS_CAB', '2020-01-20'),
  ('VENTAS', 7, 'IVA_21',           'IVA 21 %',                    'IMPORTE', 15, 2,    NULL, '#0.00',      0, '0',    'VENTAS_CAB', '2020-01-20'),
  ('VENTAS', 8, 'IMPORTE_TOTAL',    'Importe total',               'IMPORTE', 15, 2,    NULL, '#0.00',      1, NULL,   'VENTAS_CAB', '2020-01-20'),

  ('COMPRAS', 1, 'CUIT_PROVEEDOR',  'CUIT del proveedor',          'TEXTO',   11, NULL, NULL, NULL,         1, NULL,   'COMPRAS_CAB', '2019-03-11'),
  ('COMPRAS', 2, 'RAZON_SOCIAL',    'Razón social',                'TEXTO',   60, NULL, NULL, NULL,         0, NULL,   'COMPRAS_CAB', '2019-03-11'),
  ('COMPRAS', 3, 'FECHA_EMISION',   'Fecha de la factura',         'FECHA',   10, NULL, NULL, 'yyyy-MM-dd', 1, NULL,   'COMPRAS_CAB', '2019-03-11'),
  ('COMPRAS', 4, 'NRO_COMPROBANTE', 'Punto de venta y número',     'TEXTO',   13, NULL, NULL, '0000-00000000', 1, NULL, 'COMPRAS_CAB', '2019-03-11'),
  ('COMPRAS', 5, 'IMPORTE_NETO',    'Neto gravado',                'IMPORTE', 15, 2,    NULL, '#0.00',      1, '0',    'COMPRAS_CAB', '2019-03-11'),
  ('COMPRAS', 6, 'PERCEPCION_IIBB', 'Percepción de Ingresos Brutos', 'IMPORTE', 15, 2,  NULL, '#0.00',      0, '0',    'COMPRAS_CAB', '2021-08-02'),
  ('COMPRAS', 7, 'IMPORTE_TOTAL',   'Total de la factura',         'IMPORTE', 15, 2,    NULL, '#0.00',      1, NULL,   'COMPRAS_CAB', '2019-03-11'),

  ('CASH-FLOW', 1, 'SEMANA',        'Semana del año',              'NUMERO',   2, 0,    NULL, NULL,         1, NULL,   NULL, '2020-07-01'),
  ('CASH-FLOW', 2, 'CONCEPTO',      'Concepto (cobranza, pago, cheque)', 'TEXTO', 30, NULL, NULL, NULL,     1, NULL,   NULL, '2020-07-01'),
  ('CASH-FLOW', 3, 'INGRESOS',      'Ingresos previstos',          'IMPORTE', 18, 4,    NULL, '#0.0000',    0, '0',    NULL, '2020-07-01'),
  ('CASH-FLOW', 4, 'EGRESOS',       'Egresos previstos',           'IMPORTE', 18, 4,    NULL, '#0.0000',    0, '0',    NULL, '2020-07-01'),
  ('CASH-FLOW', 5, 'SALDO',         'Saldo acumulado',             'IMPORTE', 18, 4,    NULL, '#0.0000',    0, NULL,   NULL, '2020-07-01'),

  ('ASIENTOS', 1, 'NRO_ASIENTO',    'Número de asiento',           'NUMERO',   8, 0,    1,    '00000000',   1, NULL,   'ASIENTOS', '2018-11-05'),
  ('ASIENTOS', 2, 'FECHA',          'Fecha del asiento',           'FECHA',    8, NULL, 9,    'yyyyMMdd',   1, NULL,   'ASIENTOS', '2018-11-05'),
  ('ASIENTOS', 3, 'CUENTA',         'Código de cuenta contable',   'TEXTO',   12, NULL, 17,   NULL,         1, NULL,   'ASIENTOS_DET', '2018-11-05'),
  ('ASIENTOS', 4, 'CENTRO_COSTO',   'Centro de costo',             'TEXTO',    6, NULL, 29,   NULL,         0, '000000', 'ASIENTOS_DET', '2018-11-05'),
  ('ASIENTOS', 5, 'LEYENDA',        'Leyenda del renglón',         'TEXTO',   40, NULL, 35,   NULL,         0, NULL,   'ASIENTOS_DET', '2018-11-05'),
  ('ASIENTOS', 6, 'DEBE',           'Importe al debe',             'IMPORTE', 15, 2,    75,   '000000000000.00', 0, '0', 'ASIENTOS_DET', '2018-11-05'),
  ('ASIENTOS', 7, 'HABER',          'Importe al haber',            'IMPORTE', 15, 2,    90,   '000000000000.00', 0, '0', 'ASIENTOS_DET', '2018-11-05'),
  ('ASIENTOS', 8, 'MONEDA',         'Código de moneda',            'TEXTO',    3, NULL, 105,  NULL,         0, 'ARS',  'ASIENTOS_DET', '2019-06-14'),
  ('ASIENTOS', 9, 'COTIZACION',     'Cotización de la moneda',     'IMPORTE', 12, 6,    108,  '00000.000000', 0, '1', 'ASIENTOS_DET', '2019-06-14'),

  ('  BANCOS ', 1, 'FECHA_MOVIMIENTO', 'Fecha del movimiento',     'FECHA',   10, NULL, NULL, 'dd/MM/yyyy', 1, NULL,   'MOV_BANCOS', '2021-02-15'),
  ('  BANCOS ', 2, 'CUENTA_BANCARIA',  'CBU o número de cuenta',   'TEXTO',   22, NULL, NULL, NULL,         1, NULL,   'MOV_BANCOS', '2021-02-15'),
  ('  BANCOS ', 3, 'CONCEPTO',         'Concepto del extracto',    'TEXTO',   50, NULL, NULL, NULL,         0, NULL,   'MOV_BANCOS', '2021-02-15'),
  ('  BANCOS ', 4, 'NRO_CHEQUE',       'Número de cheque',         'NUMERO',   8, 0,    NULL, NULL,         0, NULL,   'MOV_BANCOS', '2021-02-15'),
  ('  BANCOS ', 5, 'DEBITO',           'Débito',                   'IMPORTE', 15, 2,    NULL, '#0.00',      0, '0',    'MOV_BANCOS', '2021-02-15'),
  ('  BANCOS ', 6, 'CREDITO',          'Crédito',                  'IMPORTE', 15, 2,    NULL, '#0.00',      0, '0',    'MOV_BANCOS', '2021-02-15'),

  ('STOCK', 1, 'DEPOSITO',          'Código de depósito',          'TEXTO',    4, NULL, NULL, NULL,         1, '0001', NULL, '2017-06-30'),
  ('STOCK', 2, 'CODIGO_ARTICULO',   'Código de artículo',          'TEXTO',   20, NULL, NULL, NULL,         1, NULL,   NULL, '2017-06-30'),
  ('STOCK', 3, 'DESCRIPCION',       'Descripción del artículo',    'TEXTO',   60, NULL, NULL, NULL,         0, NULL,   NULL, '2017-06-30'),
  ('STOCK', 4, 'CANTIDAD',          'Existencia',                  'NUMERO',  12, 3,    NULL, '#0.000',     1, '0',    NULL, '2017-06-30'),
  ('STOCK', 5, 'COSTO_REPOSICION',  'Costo de reposición unitario', 'IMPORTE', 15, 4,   NULL, '#0.0000',    0, NULL,   NULL, '2018-02-01'),

  ('CLIENTES', 1, 'CODIGO',         'Código de cliente',           'TEXTO',   10, NULL, NULL, NULL,         1, NULL,   'CLIENTES', '2022-01-10'),
  ('CLIENTES', 2, 'RAZON_SOCIAL',   'Razón social',                'TEXTO',   60, NULL, NULL, NULL,         1, NULL,   'CLIENTES', '2022-01-10'),
  ('CLIENTES', 3, 'CUIT',           'CUIT sin guiones',            'TEXTO',   11, NULL, NULL, NULL,         1, NULL,   'CLIENTES', '2022-01-10'),
  ('CLIENTES', 4, 'CONDICION_IVA',  'Condición frente al IVA',     'TEXTO',    2, NULL, NULL, NULL,         1, 'RI',   'CLIENTES', '2022-01-10'),
  ('CLIENTES', 5, 'DOMICILIO',      'Domicilio',                   'TEXTO',   80, NULL, NULL, NULL,         0, NULL,   'CLIENTES', '2022-01-10'),
  ('CLIENTES', 6, 'LOCALIDAD',      'Localidad',                   'TEXTO',   40, NULL, NULL, NULL,         0, NULL,   'CLIENTES', '2022-01-10'),
  ('CLIENTES', 7, 'LIMITE_CREDITO', 'Límite de crédito',           'IMPORTE', 15, 2,    NULL, '#0.00',      0, '0',    'CLIENTES', '2022-03-28'),

  ('RETENCIONES', 1, 'CODIGO_COMPROBANTE', 'Código de comprobante SICORE', 'NUMERO', 2, 0,  1,  '00',        1, '06',   NULL, '2023-05-02'),
  ('RETENCIONES', 2, 'FECHA_EMISION',      'Fecha de emisión',     'FECHA',   10, NULL, 3,    'dd/MM/yyyy', 1, NULL,   NULL, '2023-05-02'),
  ('RETENCIONES', 3, 'CODIGO_REGIMEN',     'Código de régimen',    'NUMERO',   3, 0,    13,   '000',        1, NULL,   NULL, '2023-05-02'),
  ('RETENCIONES', 4, 'IMPORTE_RETENCION',  'Importe retenido',     'IMPORTE', 14, 2,    16,   '00000000000.00', 1, NULL, NULL, '2023-05-02');

-- ---------------------------------------------------------------------------
-- Where each file field goes in the suite's tables
-- ---------------------------------------------------------------------------

INSERT INTO V_TA_INTERFACES_AsignacionCampos
  (INTERFACE, ORDEN, CAMPO_ARCHIVO, TABLA, CAMPO_TABLA, EXPRESION, ES_CLAVE, FACTOR)
VALUES
  ('VENTAS', 1, 'FECHA_EMISION',    'VENTAS_CAB', 'FECHA',         NULL, 0, NULL),
  ('VENTAS', 2, 'TIPO_COMPROBANTE', 'VENTAS_CAB', 'TIPO',          NULL, 1, NULL),
  ('VENTAS', 3, 'NRO_COMPROBANTE',  'VENTAS_CAB', 'NUMERO',        'RIGHT(''00000000'' + NUMERO, 8)', 1, NULL),
  ('VENTAS', 4, 'IMPORTE_TOTAL',    'VENTAS_CAB', 'TOTAL',         NULL, 0, 1.0000),

  ('COMPRAS', 1, 'CUIT_PROVEEDOR',  'PROVEEDORES', 'CUIT',         'REPLACE(CUIT, ''-'', '''')', 1, NULL),
  ('COMPRAS', 2, 'FECHA_EMISION',   'COMPRAS_CAB', 'FECHA',        NULL, 0, NULL),
  ('COMPRAS', 3, 'NRO_COMPROBANTE', 'COMPRAS_CAB', 'NUMERO',       NULL, 1, NULL),
  ('COMPRAS', 4, 'IMPORTE_NETO',    'COMPRAS_CAB', 'NETO',         NULL, 0, 1.0000),
  ('COMPRAS', 5, 'IMPORTE_TOTAL',   'COMPRAS_CAB', 'TOTAL',        NULL, 0, 1.0000),

  ('ASIENTOS', 1, 'NRO_ASIENTO',    'ASIENTOS',     'NUMERO',      NULL, 1, NULL),
  ('ASIENTOS', 2, 'FECHA',          'ASIENTOS',     'FECHA',       NULL, 0, NULL),
  ('ASIENTOS', 3, 'CUENTA',         'ASIENTOS_DET', 'CUENTA',      'LTRIM(RTRIM(CUENTA))', 0, NULL),
  ('ASIENTOS', 4, 'DEBE',           'ASIENTOS_DET', 'DEBE',        NULL, 0, 0.0100),
  ('ASIENTOS', 5, 'HABER',          'ASIENTOS_DET', 'HABER',       NULL, 0, 0.0100),
  ('ASIENTOS', 6, 'COTIZACION',     'ASIENTOS_DET', 'COTIZACION',  NULL, 0, 0.000001),

  -- BANCOS' children in this table were loaded with the name trimmed.
  ('BANCOS', 1, 'FECHA_MOVIMIENTO', 'MOV_BANCOS',  'FECHA',        NULL, 0, NULL),
  ('BANCOS', 2, 'CUENTA_BANCARIA',  'MOV_BANCOS',  'ID_CUENTA',    'BUSCAR_CUENTA(CBU)', 1, NULL),
  ('BANCOS', 3, 'DEBITO',           'MOV_BANCOS',  'IMPORTE',      'CREDITO - DEBITO', 0, -1.0000),

  ('STOCK', 1, 'CODIGO_ARTICULO',   'ARTICULOS',   'CODIGO',       NULL, 1, NULL),
  ('STOCK', 2, 'CANTIDAD',          'STOCK',       'EXISTENCIA',   NULL, 0, 1.0000),

  ('CLIENTES', 1, 'CODIGO',         'CLIENTES',    'CODIGO',       'UPPER(CODIGO)', 1, NULL),
  ('CLIENTES', 2, 'RAZON_SOCIAL',   'CLIENTES',    'RAZON_SOCIAL', 'UPPER(RAZON_SOCIAL)', 0, NULL),
  ('CLIENTES', 3, 'CUIT',           'CLIENTES',    'CUIT',         NULL, 0, NULL),
  ('CLIENTES', 4, 'LIMITE_CREDITO', 'CLIENTES',    'LIMITE_CREDITO', NULL, 0, 1000.0000),

  ('RETENCIONES', 1, 'IMPORTE_RETENCION', 'RETENCIONES', 'IMPORTE', NULL, 0, 1.0000);

-- ---------------------------------------------------------------------------
-- Value translations (file code -> suite code)
-- ---------------------------------------------------------------------------

INSERT INTO V_TA_Interfaces_Equivalencia
  (INTERFACE, CAMPO, VALOR_ORIGEN, VALOR_DESTINO, DESCRIPCION, ACTIVO, FECHA_DESDE, FECHA_HASTA)
VALUES
  ('VENTAS', 'TIPO_COMPROBANTE', 'FA', '01', 'Factura A',               1, '2019-03-11', NULL),
  ('VENTAS', 'TIPO_COMPROBANTE', 'FB', '06', 'Factura B',               1, '2019-03-11', NULL),
  ('VENTAS', 'TIPO_COMPROBANTE', 'NC', '03', 'Nota de crédito A',       1, '2019-03-11', NULL),
  ('VENTAS', 'TIPO_COMPROBANTE', 'ND', '02', 'Nota de débito A',        1, '2019-03-11', NULL),
  ('VENTAS', 'TIPO_COMPROBANTE', 'FM', '51', 'Factura M',               0, '2019-03-11', '2021-12-31'),

  ('COMPRAS', 'CONDICION_IVA', 'RI', '1', 'Responsable inscripto',      1, '2019-03-11', NULL),
  ('COMPRAS', 'CONDICION_IVA', 'MT', '6', 'Monotributista',             1, '2019-03-11', NULL),
  ('COMPRAS', 'CONDICION_IVA', 'EX', '4', 'Exento',                     1, '2019-03-11', NULL),

  ('CASH-FLOW', 'CONCEPTO', 'COB', 'Cobranza',         NULL,            1, NULL, NULL),
  ('CASH-FLOW', 'CONCEPTO', 'PAG', 'Pago a proveedores', NULL,          1, NULL, NULL),
  ('CASH-FLOW', 'CONCEPTO', 'CHD', 'Cheque diferido',  'Cheques de terceros en cartera', 1, '2020-07-01', NULL),

  ('ASIENTOS', 'MONEDA', '$',   'ARS', 'Pesos',                         1, '2018-11-05', NULL),
  ('ASIENTOS', 'MONEDA', 'U$S', 'USD', 'Dólares estadounidenses',       1, '2018-11-05', NULL),
  ('ASIENTOS', 'MONEDA', 'EUR', 'EUR', 'Euros',                         1, '2019-06-14', NULL),

  -- BANCOS' children in this table keep the blanks of the header.
  ('  BANCOS ', 'CUENTA_BANCARIA', '0110599520000001234567', '1.1.02.001', 'Banco Nación cta. cte.', 1, '2021-02-15', NULL),
  ('  BANCOS ', 'CUENTA_BANCARIA', '0170099220000067890123', '1.1.02.002', 'Banco Francés cta. cte.', 1, '2021-02-15', NULL),

  ('CLIENTES', 'CONDICION_IVA', 'RI', '1', 'Responsable inscripto',     1, '2022-01-10', NULL),
  ('CLIENTES', 'CONDICION_IVA', 'CF', '5', 'Consumidor final',          1, '2022-01-10', NULL),
  ('CLIENTES', 'CONDICION_IVA', 'MT', '6', 'Monotributista',            1, '2022-01-10', NULL),

  ('RETENCIONES', 'CODIGO_REGIMEN', 'GAN', '078', 'Ganancias: enajenación de bienes muebles', 1, '2023-05-02', NULL),
  ('RETENCIONES', 'CODIGO_REGIMEN', 'IVA', '767', 'IVA: régimen general',                    1, '2023-05-02', NULL);

-- ---------------------------------------------------------------------------
-- Which records an interface takes
-- ---------------------------------------------------------------------------

INSERT INTO V_TA_INTERFACES_FILTROS
  (NOMBRE_INTERFACE, ORDEN, CAMPO, OPERADOR, VALOR, VALOR_HASTA, CONECTOR, IMPORTE_MINIMO, FECHA_DESDE)
VALUES
  ('VENTAS', 1, 'FECHA_EMISION',    'ENTRE', ':FechaDesde', ':FechaHasta', 'Y', NULL, NULL),
  ('VENTAS', 2, 'ANULADO',          '=',     'N',           NULL,          'Y', NULL, NULL),
  ('VENTAS', 3, 'IMPORTE_TOTAL',    '>=',    NULL,          NULL,          NULL, 0.0100, NULL),

  ('COMPRAS', 1, 'FECHA_EMISION',   '>=',    NULL,          NULL,          'Y', NULL, '2024-01-01'),

  ('CASH-FLOW', 1, 'SEMANA',        'ENTRE', '1',           '52',          'Y', NULL, NULL),
  ('CASH-FLOW', 2, 'CONCEPTO',      '<>',    'ANU',         NULL,          NULL, NULL, NULL),

  ('ASIENTOS', 1, 'CUENTA',         'LIKE',  '1.1.%',       NULL,          'O', NULL, NULL),
  ('ASIENTOS', 2, 'CUENTA',         'LIKE',  '2.1.%',       NULL,          NULL, NULL, NULL),

  -- Trimmed here too.
  ('BANCOS', 1, 'FECHA_MOVIMIENTO', '>=',    NULL,          NULL,          'Y', NULL, '2021-01-01'),

  ('STOCK', 1, 'DEPOSITO',          '=',     '0001',        NULL,          'Y', NULL, NULL),
  ('STOCK', 2, 'CANTIDAD',          '<>',    '0',           NULL,          NULL, NULL, NULL),

  ('RETENCIONES', 1, 'IMPORTE_RETENCION', '>=', NULL,       NULL,          NULL, 400.0000, '2023-05-01');

-- ---------------------------------------------------------------------------
-- Suite settings read at start-up
-- ---------------------------------------------------------------------------

INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES
  ('MostrarStockenConsultas',         'SI'),
  ('TituloClientes',                  'Clientes'),
  ('TituloProveedores',               'Proveedores'),
  ('EXIGECLAVECONSULTALIKEARTICULOS', 'NO'),
  ('UsaConsultaLike',                 'SI'),
  ('CantidadDecimales',               '2'),
  ('UsaMultilesMonedas',              'NO'),
  ('ModuloOrdenDeTrabajo',            'NO'),
  ('NombreEmpresa',                   'Distribuidora del Sur S.R.L.'),
  ('UltimoCierreContable',            NULL);

COMMIT;
