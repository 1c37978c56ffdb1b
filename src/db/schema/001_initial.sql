-- Tarvik: initial database schema.
--
-- The till reaches the data only through the procedures below: its user holds
-- EXECUTE on the procedures (through a role since 005) and nothing on the tables.
-- Each procedure is granted exactly the tables, sequences and exceptions it
-- touches. Every list procedure repeats its row count in the count column of
-- every row, because the till reads that many rows from the first one.
--
-- The till sends every input as Windows-1250 text and lets the server convert
-- it, so an input that is not a number where one is expected fails in the
-- conversion, except where a procedure is documented below to check it itself.

-- ---------------------------------------------------------------------------
-- Tables
-- ---------------------------------------------------------------------------

CREATE TABLE SCHEMA_VERSION (
  VERSION INTEGER NOT NULL
);

-- Workers who may buy. Either reference number identifies a worker at the
-- till. They are not unique here because legacy rosters repeat them.
CREATE TABLE WORKERS (
  ID               INTEGER NOT NULL,
  REFERENCE_NUMBER VARCHAR(50) NOT NULL,
  SEC_REF_NUM      VARCHAR(50),
  NAME             VARCHAR(100),
  SURNAME          VARCHAR(100),
  ADDRESS          VARCHAR(100),  -- town
  POSTCODE         VARCHAR(20),
  STREET           VARCHAR(100),
  HOME_NUMBER      VARCHAR(20),
  FLAT_NUMBER      VARCHAR(20),   -- stored with its separator, e.g. /3
  INSTITUTION      VARCHAR(200),  -- plant name
  CONSTRAINT PK_WORKERS PRIMARY KEY (ID)
);

-- Articles on sale. One product number (ODWO_ID, printed on the label) may
-- stand for several articles. AMOUNT is the stock. Legacy imports may hold 0
-- or negative values, so only the sale procedure guards it.
CREATE TABLE ARTICLES (
  ID                   INTEGER NOT NULL,
  ODWO_ID              INTEGER NOT NULL,
  AB                   VARCHAR(150) NOT NULL,
  NAME                 VARCHAR(100) NOT NULL,
  NAME_OF_FABRIC       VARCHAR(200),
  NAME_OF_FABRIC2      VARCHAR(200),
  NAME_OF_CORPUS       VARCHAR(200),
  AMOUNT               INTEGER DEFAULT 0 NOT NULL,
  PARENT_OF_ARTICLE_ID INTEGER,
  QBM                  DOUBLE PRECISION,
  PRICE                NUMERIC(15, 2),  -- net price: money, so exact cents
  CONSTRAINT PK_ARTICLES PRIMARY KEY (ID)
);

-- Scans, the duplicate check of the import and the sale all look articles up
-- by product number. Without this index each look-up reads the whole table.
CREATE INDEX IX_ARTICLES_ODWO_ID ON ARTICLES (ODWO_ID);

-- One row per sold basket line. The address of the buyer is copied in as it
-- was at the sale, because reports must show what the statement showed.
-- ARTICLE_ID remembers the article whose stock went down, so that undoing the
-- sale returns the amount to that very article.
CREATE TABLE ORDERS (
  ID          INTEGER NOT NULL,
  USER_ID     VARCHAR(50) NOT NULL,   -- worker identifier as typed at the till
  ODWO_ID     INTEGER NOT NULL,
  ARTICLE_ID  INTEGER,
  LABEL       VARCHAR(200),           -- whole scanned label, e.g. A/123/7
  NAME        VARCHAR(100) NOT NULL,  -- article name
  AMOUNT      INTEGER NOT NULL,
  ADDRESS     VARCHAR(200),
  POST_CODE   VARCHAR(200),
  STREET      VARCHAR(200),
  INSTITUTION VARCHAR(200),
  ORDER_DATE  TIMESTAMP NOT NULL,
  CONSTRAINT PK_ORDERS PRIMARY KEY (ID),
  CONSTRAINT FK_ORDERS_ARTICLE FOREIGN KEY (ARTICLE_ID)
    REFERENCES ARTICLES (ID) ON DELETE SET NULL
);

CREATE INDEX IX_ORDERS_ORDER_DATE ON ORDERS (ORDER_DATE);
CREATE INDEX IX_ORDERS_USER_ID ON ORDERS (USER_ID);

CREATE SEQUENCE SEQ_WORKERS;
CREATE SEQUENCE SEQ_ARTICLES;
CREATE SEQUENCE SEQ_ORDERS;

-- ---------------------------------------------------------------------------
-- Exceptions: the messages reach the error box of the cashier as they are.
-- ---------------------------------------------------------------------------

CREATE EXCEPTION E_INVALID_AMOUNT
  'Ilość do sprzedania musi być liczbą większą od zera (podano: @1)';
CREATE EXCEPTION E_ARTICLE_NOT_FOUND
  'Brak artykułu w bazie: ODWO_ID @1, nazwa "@2"';
CREATE EXCEPTION E_NOT_ENOUGH_STOCK
  'Brak wystarczającej ilości artykułu na stanie: ODWO_ID @1, nazwa "@2", na stanie @3, do sprzedania @4';
CREATE EXCEPTION E_ARTICLE_BUSY
  'Artykuł ODWO_ID @1, nazwa "@2" jest właśnie sprzedawany na innym stanowisku; sprawdź jego stan i spróbuj ponownie';
CREATE EXCEPTION E_ORDER_NOT_FOUND
  'Brak zamówienia nr @1 w bazie; stan magazynu nie został zmieniony';
CREATE EXCEPTION E_ORDER_OTHER_ARTICLE
  'Zamówienie nr @1 dotyczy innego artykułu (ODWO_ID @2, nazwa "@3"); nie zostało cofnięte';
CREATE EXCEPTION E_ROLLBACK_ARTICLE_NOT_FOUND
  'Brak artykułu w bazie: ODWO_ID @1, nazwa "@2"; zamówienie nr @3 nie zostało cofnięte';
CREATE EXCEPTION E_INVALID_PRICE
  'Niepoprawna cena: @1';
CREATE EXCEPTION E_PRICE_ARTICLE_NOT_FOUND
  'Brak artykułu w bazie: ODWO_ID @1, AB "@2", nazwa "@3"; cena nie została zmieniona';

-- ---------------------------------------------------------------------------
-- Procedures
-- ---------------------------------------------------------------------------

SET TERM ^ ;

CREATE PROCEDURE GET_WORKERS_DATA
RETURNS (
  COUNT_WORKERS_DATA_TO_RETURN INTEGER,
  REFERENCE_NUMBER_TO_RETURN   VARCHAR(50),
  NAME_TO_RETURN               VARCHAR(100),
  SURNAME_TO_RETURN            VARCHAR(100),
  ADDRESS_TO_RETURN            VARCHAR(100),
  POSTCODE_TO_RETURN           VARCHAR(20),
  STREET_TO_RETURN             VARCHAR(100),
  HOME_NUMBER_TO_RETURN        VARCHAR(20),
  FLAT_NUMBER_TO_RETURN        VARCHAR(20),
  INSTITUTION_TO_RETURN        VARCHAR(200),
  SEC_REF_NUM_TO_RETURN        VARCHAR(50))
AS
BEGIN
  SELECT COUNT(*) FROM WORKERS INTO :COUNT_WORKERS_DATA_TO_RETURN;
  -- The roster builds its texts from these columns, and empty reads better
  -- than a null there.
  FOR SELECT REFERENCE_NUMBER, COALESCE(NAME, ''), COALESCE(SURNAME, ''),
             COALESCE(ADDRESS, ''), COALESCE(POSTCODE, ''),
             COALESCE(STREET, ''), COALESCE(HOME_NUMBER, ''),
             COALESCE(FLAT_NUMBER, ''), COALESCE(INSTITUTION, ''),
             COALESCE(SEC_REF_NUM, '')
        FROM WORKERS
       ORDER BY ID
        INTO :REFERENCE_NUMBER_TO_RETURN, :NAME_TO_RETURN, :SURNAME_TO_RETURN,
             :ADDRESS_TO_RETURN, :POSTCODE_TO_RETURN, :STREET_TO_RETURN,
             :HOME_NUMBER_TO_RETURN, :FLAT_NUMBER_TO_RETURN,
             :INSTITUTION_TO_RETURN, :SEC_REF_NUM_TO_RETURN
  DO
    SUSPEND;
END^

-- I_LABEL is the label code as scanned. Anything that is not a product number
-- (empty, letters, too long for one) simply is not found: a mistyped label
-- must give the cashier the plain not-found answer, not a conversion error.
CREATE PROCEDURE GET_PRODUCT_INFO (I_LABEL VARCHAR(200))
RETURNS (
  COUNT_AMOUNT_OF_ARTICLES  INTEGER,
  ODWO_ID_TO_RETURN         INTEGER,
  AB_TO_RETURN              VARCHAR(150),
  NAME_TO_RETURN            VARCHAR(100),
  NAME_OF_FABRIC_TO_RETURN  VARCHAR(200),
  NAME_OF_CORPUS_TO_RETURN  VARCHAR(200),
  AMOUNT_TO_RETURN          INTEGER,
  QBM_TO_RETURN             DOUBLE PRECISION,
  PRICE_TO_RETURN           NUMERIC(15, 2))
AS
DECLARE V_CODE VARCHAR(200);
DECLARE V_BIG BIGINT;
DECLARE V_ODWO_ID INTEGER;
BEGIN
  V_CODE = TRIM(I_LABEL);
  IF (V_CODE IS NULL OR CHAR_LENGTH(V_CODE) > 18
      OR NOT V_CODE SIMILAR TO '[0-9]+') THEN
    EXIT;
  V_BIG = CAST(V_CODE AS BIGINT);
  IF (V_BIG > 2147483647) THEN
    EXIT;
  -- An INTEGER variable keeps the comparison on the ODWO_ID index.
  V_ODWO_ID = V_BIG;

  SELECT COUNT(*) FROM ARTICLES WHERE ODWO_ID = :V_ODWO_ID
    INTO :COUNT_AMOUNT_OF_ARTICLES;
  FOR SELECT ODWO_ID, AB, NAME, NAME_OF_FABRIC, NAME_OF_CORPUS, AMOUNT, QBM,
             PRICE
        FROM ARTICLES
       WHERE ODWO_ID = :V_ODWO_ID
       -- ODWO_ID first keeps the plan on the ODWO_ID index (a tiny sort).
       -- ORDER BY ID alone walks the whole primary key index.
       ORDER BY ODWO_ID, ID
        INTO :ODWO_ID_TO_RETURN, :AB_TO_RETURN, :NAME_TO_RETURN,
             :NAME_OF_FABRIC_TO_RETURN, :NAME_OF_CORPUS_TO_RETURN,
             :AMOUNT_TO_RETURN, :QBM_TO_RETURN, :PRICE_TO_RETURN
  DO
    SUSPEND;
END^

CREATE PROCEDURE GET_ALL_PRODUCTS_INFO
RETURNS (
  COUNT_AMOUNT_OF_ARTICLES     INTEGER,
  ODWO_ID_TO_RETURN            INTEGER,
  AB_TO_RETURN                 VARCHAR(150),
  NAME_TO_RETURN               VARCHAR(100),
  NAME_OF_FABRIC_TO_RETURN     VARCHAR(200),
  NAME_OF_CORPUS_TO_RETURN     VARCHAR(200),
  AMOUNT_TO_RETURN             INTEGER,
  QBM_TO_RETURN                DOUBLE PRECISION,
  PRICE_TO_RETURN              NUMERIC(15, 2),
  NAME_OF_FABRIC2_TO_RETURN    VARCHAR(200),
  PARENT_OF_ARTICLE_TO_RETURN  INTEGER)
AS
BEGIN
  SELECT COUNT(*) FROM ARTICLES INTO :COUNT_AMOUNT_OF_ARTICLES;
  FOR SELECT ODWO_ID, AB, NAME, NAME_OF_FABRIC, NAME_OF_CORPUS, AMOUNT, QBM,
             PRICE, NAME_OF_FABRIC2, PARENT_OF_ARTICLE_ID
        FROM ARTICLES
       ORDER BY ID
        INTO :ODWO_ID_TO_RETURN, :AB_TO_RETURN, :NAME_TO_RETURN,
             :NAME_OF_FABRIC_TO_RETURN, :NAME_OF_CORPUS_TO_RETURN,
             :AMOUNT_TO_RETURN, :QBM_TO_RETURN, :PRICE_TO_RETURN,
             :NAME_OF_FABRIC2_TO_RETURN, :PARENT_OF_ARTICLE_TO_RETURN
  DO
    SUSPEND;
END^

CREATE PROCEDURE GET_WORKERS_ORDERS
RETURNS (
  COUNT_WORKER_ORDERS_TO_RETURN INTEGER,
  USER_ID_TO_RETURN             VARCHAR(50),
  LABEL_TO_RETURN               VARCHAR(200),
  AMOUNT_TO_RETURN              INTEGER,
  DATE_TO_RETURN                TIMESTAMP,
  ADDRESS_TO_RETURN             VARCHAR(200),
  POST_CODE_TO_RETURN           VARCHAR(200),
  STREET_TO_RETURN              VARCHAR(200),
  INSTITUTION_TO_RETURN         VARCHAR(200))
AS
BEGIN
  SELECT COUNT(*) FROM ORDERS INTO :COUNT_WORKER_ORDERS_TO_RETURN;
  FOR SELECT USER_ID, LABEL, AMOUNT, ORDER_DATE, ADDRESS, POST_CODE, STREET,
             INSTITUTION
        FROM ORDERS
       ORDER BY ID
        INTO :USER_ID_TO_RETURN, :LABEL_TO_RETURN, :AMOUNT_TO_RETURN,
             :DATE_TO_RETURN, :ADDRESS_TO_RETURN, :POST_CODE_TO_RETURN,
             :STREET_TO_RETURN, :INSTITUTION_TO_RETURN
  DO
    SUSPEND;
END^

-- The identifier is matched exactly as it was typed at the sale. Its input is
-- wider than any stored identifier so that an over-long search finds nothing
-- instead of failing.
CREATE PROCEDURE GET_WORKER_ORDERS (I_USER_ID VARCHAR(200))
RETURNS (
  COUNT_WORKER_ORDERS_TO_RETURN INTEGER,
  USER_ID_TO_RETURN             VARCHAR(50),
  LABEL_TO_RETURN               VARCHAR(200),
  AMOUNT_TO_RETURN              INTEGER,
  DATE_TO_RETURN                TIMESTAMP,
  ADDRESS_TO_RETURN             VARCHAR(200),
  POST_CODE_TO_RETURN           VARCHAR(200),
  STREET_TO_RETURN              VARCHAR(200),
  INSTITUTION_TO_RETURN         VARCHAR(200))
AS
BEGIN
  SELECT COUNT(*) FROM ORDERS WHERE USER_ID = :I_USER_ID
    INTO :COUNT_WORKER_ORDERS_TO_RETURN;
  FOR SELECT USER_ID, LABEL, AMOUNT, ORDER_DATE, ADDRESS, POST_CODE, STREET,
             INSTITUTION
        FROM ORDERS
       WHERE USER_ID = :I_USER_ID
       ORDER BY ID
        INTO :USER_ID_TO_RETURN, :LABEL_TO_RETURN, :AMOUNT_TO_RETURN,
             :DATE_TO_RETURN, :ADDRESS_TO_RETURN, :POST_CODE_TO_RETURN,
             :STREET_TO_RETURN, :INSTITUTION_TO_RETURN
  DO
    SUSPEND;
END^

-- Both days are included whole: a sale at 17:40 on the last day belongs to
-- the range.
CREATE PROCEDURE GET_ORDERS_BY_DATE_RANGE (I_DATE_FROM DATE, I_DATE_TO DATE)
RETURNS (
  COUNT_WORKER_ORDERS_TO_RETURN INTEGER,
  USER_ID_TO_RETURN             VARCHAR(50),
  LABEL_TO_RETURN               VARCHAR(200),
  AMOUNT_TO_RETURN              INTEGER,
  DATE_TO_RETURN                TIMESTAMP,
  ADDRESS_TO_RETURN             VARCHAR(200),
  POST_CODE_TO_RETURN           VARCHAR(200),
  STREET_TO_RETURN              VARCHAR(200),
  INSTITUTION_TO_RETURN         VARCHAR(200))
AS
DECLARE V_FROM TIMESTAMP;
DECLARE V_UNTIL TIMESTAMP;
BEGIN
  V_FROM = I_DATE_FROM;
  V_UNTIL = I_DATE_TO + 1;
  SELECT COUNT(*) FROM ORDERS
   WHERE ORDER_DATE >= :V_FROM AND ORDER_DATE < :V_UNTIL
    INTO :COUNT_WORKER_ORDERS_TO_RETURN;
  FOR SELECT USER_ID, LABEL, AMOUNT, ORDER_DATE, ADDRESS, POST_CODE, STREET,
             INSTITUTION
        FROM ORDERS
       WHERE ORDER_DATE >= :V_FROM AND ORDER_DATE < :V_UNTIL
       ORDER BY ID
        INTO :USER_ID_TO_RETURN, :LABEL_TO_RETURN, :AMOUNT_TO_RETURN,
             :DATE_TO_RETURN, :ADDRESS_TO_RETURN, :POST_CODE_TO_RETURN,
             :STREET_TO_RETURN, :INSTITUTION_TO_RETURN
  DO
    SUSPEND;
END^

CREATE PROCEDURE GET_WORKERS_ORDERS_ID
RETURNS (
  COUNT_WORKER_ORDERS_TO_RETURN INTEGER,
  ORDER_ID_TO_RETURN            INTEGER,
  USER_ID_TO_RETURN             VARCHAR(50),
  LABEL_TO_RETURN               VARCHAR(200),
  DATE_TO_RETURN                TIMESTAMP)
AS
BEGIN
  SELECT COUNT(*) FROM ORDERS INTO :COUNT_WORKER_ORDERS_TO_RETURN;
  FOR SELECT ID, USER_ID, LABEL, ORDER_DATE
        FROM ORDERS
       ORDER BY ID
        INTO :ORDER_ID_TO_RETURN, :USER_ID_TO_RETURN, :LABEL_TO_RETURN,
             :DATE_TO_RETURN
  DO
    SUSPEND;
END^

-- Greater than 0 means the article of an import line is already present.
-- Only ODWO_ID, AB and NAME identify it. The other inputs are accepted so that
-- the check takes the same line as the import.
CREATE PROCEDURE CHECK_DATA_BEFORE_IMPORT (
  I_ODWO_ID              INTEGER,
  I_AB                   VARCHAR(150),
  I_NAME                 VARCHAR(100),
  I_NAME_OF_FABRIC       VARCHAR(200),
  I_NAME_OF_FABRIC2      VARCHAR(200),
  I_NAME_OF_CORPUS       VARCHAR(200),
  I_AMOUNT               INTEGER,
  I_PARENT_OF_ARTICLE_ID INTEGER)
RETURNS (COUNT_ARTICLE_TO_RETURN INTEGER)
AS
BEGIN
  SELECT COUNT(*) FROM ARTICLES
   WHERE ODWO_ID = :I_ODWO_ID AND AB = :I_AB AND NAME = :I_NAME
    INTO :COUNT_ARTICLE_TO_RETURN;
  SUSPEND;
END^

CREATE PROCEDURE CURRENT_SERVER_DATE
RETURNS (CURRENT_DATE_TO_RETURN TIMESTAMP)
AS
BEGIN
  CURRENT_DATE_TO_RETURN = CURRENT_TIMESTAMP;
  SUSPEND;
END^

-- Sells I_AMOUNT pieces of the article I_ODWO_ID / I_NAME to a worker: stores
-- the order and lowers the stock in one go. Several tills sell at once, so the
-- stock test and the decrement are one guarded UPDATE: a till that lost the
-- race either finds the guard false or gets an update conflict, and never
-- sells what is no longer there.
CREATE PROCEDURE WORKERS_PURCHASE (
  I_USER_ID     VARCHAR(50),
  I_ODWO_ID     INTEGER,
  I_LABEL       VARCHAR(200),
  I_NAME        VARCHAR(100),
  I_AMOUNT      INTEGER,
  I_ADDRESS     VARCHAR(200),
  I_POST_CODE   VARCHAR(200),
  I_STREET      VARCHAR(200),
  I_INSTITUTION VARCHAR(200))
AS
DECLARE V_ARTICLE_ID INTEGER;
DECLARE V_STOCK INTEGER;
BEGIN
  IF (I_AMOUNT IS NULL OR I_AMOUNT <= 0) THEN
    EXCEPTION E_INVALID_AMOUNT USING (COALESCE(CAST(I_AMOUNT AS VARCHAR(12)), ''));

  -- Two articles may share product number and name (different AB). The
  -- sale takes the first one that can cover the amount, and only that one.
  V_ARTICLE_ID = NULL;
  SELECT FIRST 1 ID FROM ARTICLES
   WHERE ODWO_ID = :I_ODWO_ID AND NAME = :I_NAME AND AMOUNT >= :I_AMOUNT
   ORDER BY ODWO_ID, ID
    INTO :V_ARTICLE_ID;

  IF (V_ARTICLE_ID IS NOT NULL) THEN
  BEGIN
    UPDATE ARTICLES SET AMOUNT = AMOUNT - :I_AMOUNT
     WHERE ID = :V_ARTICLE_ID AND AMOUNT >= :I_AMOUNT;
    -- Another till changed this article and has not committed yet (or
    -- committed after this sale began): the cashier gets a plain message
    -- instead of the deadlock error of the engine.
    WHEN GDSCODE DEADLOCK, GDSCODE UPDATE_CONFLICT, GDSCODE LOCK_CONFLICT DO
      EXCEPTION E_ARTICLE_BUSY USING (I_ODWO_ID, I_NAME);
  END

  IF (V_ARTICLE_ID IS NULL OR ROW_COUNT <> 1) THEN
  BEGIN
    SELECT MAX(AMOUNT) FROM ARTICLES
     WHERE ODWO_ID = :I_ODWO_ID AND NAME = :I_NAME
      INTO :V_STOCK;
    IF (V_STOCK IS NULL) THEN
      EXCEPTION E_ARTICLE_NOT_FOUND
        USING (COALESCE(CAST(I_ODWO_ID AS VARCHAR(12)), ''), COALESCE(I_NAME, ''));
    EXCEPTION E_NOT_ENOUGH_STOCK
      USING (I_ODWO_ID, I_NAME, V_STOCK, I_AMOUNT);
  END

  INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT,
                      ADDRESS, POST_CODE, STREET, INSTITUTION, ORDER_DATE)
  VALUES (NEXT VALUE FOR SEQ_ORDERS, :I_USER_ID, :I_ODWO_ID, :V_ARTICLE_ID,
          :I_LABEL, :I_NAME, :I_AMOUNT, :I_ADDRESS, :I_POST_CODE, :I_STREET,
          :I_INSTITUTION, CURRENT_TIMESTAMP);
END^

-- Undoes one sale: the order goes and its amount returns to the article it
-- was taken from, in the same transaction. The till names the article it
-- wants freed. An order of another article (a label may carry several) is
-- refused rather than undone, so no purchase disappears by mistake and
-- no stock is credited to the wrong article.
CREATE PROCEDURE ROLLBACK_WORKER_PURCHASE (
  I_ORDER_ID INTEGER,
  I_ODWO_ID  INTEGER,
  I_NAME     VARCHAR(100))
AS
DECLARE V_ODWO_ID INTEGER;
DECLARE V_NAME VARCHAR(100);
DECLARE V_AMOUNT INTEGER;
DECLARE V_ARTICLE_ID INTEGER;
DECLARE V_RESTORED INTEGER;
BEGIN
  DELETE FROM ORDERS
   WHERE ID = :I_ORDER_ID AND ODWO_ID = :I_ODWO_ID AND NAME = :I_NAME
  RETURNING AMOUNT, ARTICLE_ID INTO :V_AMOUNT, :V_ARTICLE_ID;

  IF (ROW_COUNT <> 1) THEN
  BEGIN
    SELECT ODWO_ID, NAME FROM ORDERS WHERE ID = :I_ORDER_ID
      INTO :V_ODWO_ID, :V_NAME;
    IF (ROW_COUNT = 0) THEN
      EXCEPTION E_ORDER_NOT_FOUND USING (COALESCE(CAST(I_ORDER_ID AS VARCHAR(12)), ''));
    EXCEPTION E_ORDER_OTHER_ARTICLE USING (I_ORDER_ID, V_ODWO_ID, V_NAME);
  END

  V_RESTORED = 0;
  IF (V_ARTICLE_ID IS NOT NULL) THEN
  BEGIN
    UPDATE ARTICLES SET AMOUNT = AMOUNT + :V_AMOUNT WHERE ID = :V_ARTICLE_ID;
    V_RESTORED = ROW_COUNT;
  END
  -- The article of the order is gone or was never recorded: credit the
  -- first article of that product number and name.
  IF (V_RESTORED = 0) THEN
  BEGIN
    V_ARTICLE_ID = NULL;
    SELECT FIRST 1 ID FROM ARTICLES
     WHERE ODWO_ID = :I_ODWO_ID AND NAME = :I_NAME
     ORDER BY ODWO_ID, ID
      INTO :V_ARTICLE_ID;
    IF (V_ARTICLE_ID IS NOT NULL) THEN
    BEGIN
      UPDATE ARTICLES SET AMOUNT = AMOUNT + :V_AMOUNT WHERE ID = :V_ARTICLE_ID;
      V_RESTORED = ROW_COUNT;
    END
  END
  -- Deleting the order without returning its amount would lose stock.
  IF (V_RESTORED = 0) THEN
    EXCEPTION E_ROLLBACK_ARTICLE_NOT_FOUND USING (I_ODWO_ID, I_NAME, I_ORDER_ID);
END^

CREATE PROCEDURE IMPORT_DATA_FROM_CSV (
  I_ODWO_ID              INTEGER,
  I_AB                   VARCHAR(150),
  I_NAME                 VARCHAR(100),
  I_NAME_OF_FABRIC       VARCHAR(200),
  I_NAME_OF_FABRIC2      VARCHAR(200),
  I_NAME_OF_CORPUS       VARCHAR(200),
  I_AMOUNT               INTEGER,
  I_PARENT_OF_ARTICLE_ID INTEGER,
  I_QBM                  DOUBLE PRECISION,
  I_PRICE                DOUBLE PRECISION)
AS
BEGIN
  INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, NAME_OF_FABRIC2,
                        NAME_OF_CORPUS, AMOUNT, PARENT_OF_ARTICLE_ID, QBM,
                        PRICE)
  VALUES (NEXT VALUE FOR SEQ_ARTICLES, :I_ODWO_ID, :I_AB, :I_NAME,
          :I_NAME_OF_FABRIC, :I_NAME_OF_FABRIC2, :I_NAME_OF_CORPUS,
          COALESCE(:I_AMOUNT, 0), :I_PARENT_OF_ARTICLE_ID, :I_QBM, :I_PRICE);
END^

-- Every input arrives as the text the user saw or typed. The price is parsed
-- here, with a point or a comma as the decimal separator, so that a malformed
-- price is refused with its own message and never stored half-understood.
CREATE PROCEDURE MODIFY_ARTICLE_PRICE (
  I_ODWO_ID VARCHAR(20),
  I_AB      VARCHAR(150),
  I_NAME    VARCHAR(100),
  I_PRICE   VARCHAR(50))
AS
DECLARE V_PRICE_TEXT VARCHAR(50);
DECLARE V_PRICE NUMERIC(15, 2);
DECLARE V_CODE VARCHAR(20);
DECLARE V_ODWO_ID INTEGER;
BEGIN
  V_PRICE_TEXT = TRIM(REPLACE(I_PRICE, ',', '.'));
  -- At most 12 + 6 digits, so the cast below can neither overflow nor fail.
  IF (V_PRICE_TEXT IS NULL
      OR NOT V_PRICE_TEXT SIMILAR TO '[0-9]{1,12}([.][0-9]{0,6})?|[.][0-9]{1,6}') THEN
    EXCEPTION E_INVALID_PRICE USING (COALESCE(I_PRICE, ''));
  V_PRICE = CAST(V_PRICE_TEXT AS NUMERIC(18, 6));

  V_CODE = TRIM(I_ODWO_ID);
  IF (V_CODE IS NULL OR CHAR_LENGTH(V_CODE) > 9
      OR NOT V_CODE SIMILAR TO '[0-9]+') THEN
    EXCEPTION E_PRICE_ARTICLE_NOT_FOUND
      USING (COALESCE(I_ODWO_ID, ''), COALESCE(I_AB, ''), COALESCE(I_NAME, ''));
  V_ODWO_ID = CAST(V_CODE AS INTEGER);

  UPDATE ARTICLES SET PRICE = :V_PRICE
   WHERE ODWO_ID = :V_ODWO_ID AND AB = :I_AB AND NAME = :I_NAME;
  -- A price that silently went nowhere would leave the cashier believing it
  -- was changed.
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_PRICE_ARTICLE_NOT_FOUND
      USING (I_ODWO_ID, COALESCE(I_AB, ''), COALESCE(I_NAME, ''));
END^

SET TERM ; ^

-- ---------------------------------------------------------------------------
-- Privileges: each procedure gets what it touches, the till only EXECUTE.
-- ---------------------------------------------------------------------------

GRANT SELECT ON WORKERS TO PROCEDURE GET_WORKERS_DATA;

GRANT SELECT ON ARTICLES TO PROCEDURE GET_PRODUCT_INFO;
GRANT SELECT ON ARTICLES TO PROCEDURE GET_ALL_PRODUCTS_INFO;
GRANT SELECT ON ARTICLES TO PROCEDURE CHECK_DATA_BEFORE_IMPORT;

GRANT SELECT ON ORDERS TO PROCEDURE GET_WORKERS_ORDERS;
GRANT SELECT ON ORDERS TO PROCEDURE GET_WORKER_ORDERS;
GRANT SELECT ON ORDERS TO PROCEDURE GET_ORDERS_BY_DATE_RANGE;
GRANT SELECT ON ORDERS TO PROCEDURE GET_WORKERS_ORDERS_ID;

GRANT SELECT, UPDATE ON ARTICLES TO PROCEDURE WORKERS_PURCHASE;
GRANT INSERT ON ORDERS TO PROCEDURE WORKERS_PURCHASE;
GRANT USAGE ON SEQUENCE SEQ_ORDERS TO PROCEDURE WORKERS_PURCHASE;
GRANT USAGE ON EXCEPTION E_INVALID_AMOUNT TO PROCEDURE WORKERS_PURCHASE;
GRANT USAGE ON EXCEPTION E_ARTICLE_NOT_FOUND TO PROCEDURE WORKERS_PURCHASE;
GRANT USAGE ON EXCEPTION E_NOT_ENOUGH_STOCK TO PROCEDURE WORKERS_PURCHASE;
GRANT USAGE ON EXCEPTION E_ARTICLE_BUSY TO PROCEDURE WORKERS_PURCHASE;

GRANT SELECT, UPDATE ON ARTICLES TO PROCEDURE ROLLBACK_WORKER_PURCHASE;
GRANT SELECT, DELETE ON ORDERS TO PROCEDURE ROLLBACK_WORKER_PURCHASE;
GRANT USAGE ON EXCEPTION E_ORDER_NOT_FOUND TO PROCEDURE ROLLBACK_WORKER_PURCHASE;
GRANT USAGE ON EXCEPTION E_ORDER_OTHER_ARTICLE TO PROCEDURE ROLLBACK_WORKER_PURCHASE;
GRANT USAGE ON EXCEPTION E_ROLLBACK_ARTICLE_NOT_FOUND TO PROCEDURE ROLLBACK_WORKER_PURCHASE;

GRANT INSERT ON ARTICLES TO PROCEDURE IMPORT_DATA_FROM_CSV;
GRANT USAGE ON SEQUENCE SEQ_ARTICLES TO PROCEDURE IMPORT_DATA_FROM_CSV;

GRANT SELECT, UPDATE ON ARTICLES TO PROCEDURE MODIFY_ARTICLE_PRICE;
GRANT USAGE ON EXCEPTION E_INVALID_PRICE TO PROCEDURE MODIFY_ARTICLE_PRICE;
GRANT USAGE ON EXCEPTION E_PRICE_ARTICLE_NOT_FOUND TO PROCEDURE MODIFY_ARTICLE_PRICE;

GRANT EXECUTE ON PROCEDURE GET_WORKERS_DATA TO TARVIK;
GRANT EXECUTE ON PROCEDURE GET_PRODUCT_INFO TO TARVIK;
GRANT EXECUTE ON PROCEDURE GET_ALL_PRODUCTS_INFO TO TARVIK;
GRANT EXECUTE ON PROCEDURE GET_WORKERS_ORDERS TO TARVIK;
GRANT EXECUTE ON PROCEDURE GET_WORKER_ORDERS TO TARVIK;
GRANT EXECUTE ON PROCEDURE GET_ORDERS_BY_DATE_RANGE TO TARVIK;
GRANT EXECUTE ON PROCEDURE GET_WORKERS_ORDERS_ID TO TARVIK;
GRANT EXECUTE ON PROCEDURE CHECK_DATA_BEFORE_IMPORT TO TARVIK;
GRANT EXECUTE ON PROCEDURE CURRENT_SERVER_DATE TO TARVIK;
GRANT EXECUTE ON PROCEDURE WORKERS_PURCHASE TO TARVIK;
GRANT EXECUTE ON PROCEDURE ROLLBACK_WORKER_PURCHASE TO TARVIK;
GRANT EXECUTE ON PROCEDURE IMPORT_DATA_FROM_CSV TO TARVIK;
GRANT EXECUTE ON PROCEDURE MODIFY_ARTICLE_PRICE TO TARVIK;

-- The migrator, connected as the user of the till, reads which files it has
-- already applied.
GRANT SELECT ON SCHEMA_VERSION TO TARVIK;
