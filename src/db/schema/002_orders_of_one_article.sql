-- Tarvik: the earlier orders of one article.
--
-- Undoing the purchase of a sold-out article needs the orders of that very
-- article under its product number, never those of another article behind
-- the same label. The database finds them through an index, so the undo costs
-- the same with a million orders as with ten.

CREATE INDEX IX_ORDERS_ODWO_ID_NAME ON ORDERS (ODWO_ID, NAME);

SET TERM ^ ;

-- With no input, every order, oldest first, as ever. Given a product number,
-- only the orders under that number; given an article name as well, only the
-- orders of that article. NAME_TO_RETURN names the article of each order.
ALTER PROCEDURE GET_WORKERS_ORDERS_ID (
  I_ODWO_ID INTEGER = NULL,
  I_NAME    VARCHAR(100) = NULL)
RETURNS (
  COUNT_WORKER_ORDERS_TO_RETURN INTEGER,
  ORDER_ID_TO_RETURN            INTEGER,
  USER_ID_TO_RETURN             VARCHAR(50),
  LABEL_TO_RETURN               VARCHAR(200),
  DATE_TO_RETURN                TIMESTAMP,
  NAME_TO_RETURN                VARCHAR(100))
AS
BEGIN
  IF (I_ODWO_ID IS NULL AND I_NAME IS NULL) THEN
  BEGIN
    SELECT COUNT(*) FROM ORDERS INTO :COUNT_WORKER_ORDERS_TO_RETURN;
    FOR SELECT ID, USER_ID, LABEL, ORDER_DATE, NAME
          FROM ORDERS
         ORDER BY ID
          INTO :ORDER_ID_TO_RETURN, :USER_ID_TO_RETURN, :LABEL_TO_RETURN,
               :DATE_TO_RETURN, :NAME_TO_RETURN
    DO
      SUSPEND;
    EXIT;
  END

  -- The product number keeps both selects on the index; a name alone (no
  -- number) finds nothing.
  SELECT COUNT(*) FROM ORDERS
   WHERE ODWO_ID = :I_ODWO_ID AND (NAME = :I_NAME OR :I_NAME IS NULL)
    INTO :COUNT_WORKER_ORDERS_TO_RETURN;
  FOR SELECT ID, USER_ID, LABEL, ORDER_DATE, NAME
        FROM ORDERS
       WHERE ODWO_ID = :I_ODWO_ID AND (NAME = :I_NAME OR :I_NAME IS NULL)
       -- ORDER BY ID alone would walk the whole primary key index.
       ORDER BY ODWO_ID, NAME, ID
        INTO :ORDER_ID_TO_RETURN, :USER_ID_TO_RETURN, :LABEL_TO_RETURN,
             :DATE_TO_RETURN, :NAME_TO_RETURN
  DO
    SUSPEND;
END^

SET TERM ; ^
