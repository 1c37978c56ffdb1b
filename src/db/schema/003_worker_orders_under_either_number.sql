-- Tarvik: a worker's orders under either of the worker's numbers.
--
-- A worker is known by two numbers (REFERENCE_NUMBER and SEC_REF_NUM) and the
-- till takes either as the buyer, so one worker's purchases are stored under
-- both. The report of a worker lists the orders made under every number of
-- every worker the given number names; a number no worker has lists the
-- orders made under it, as before.

SET TERM ^ ;

-- The given number and every number of the workers it names, each once.
CREATE PROCEDURE WORKER_NUMBERS (I_USER_ID VARCHAR(200))
RETURNS (NUMBER_TO_RETURN VARCHAR(200))
AS
BEGIN
  FOR SELECT CAST(:I_USER_ID AS VARCHAR(200)) FROM RDB$DATABASE
      UNION
      SELECT REFERENCE_NUMBER FROM WORKERS
       WHERE REFERENCE_NUMBER = :I_USER_ID OR SEC_REF_NUM = :I_USER_ID
      UNION
      SELECT SEC_REF_NUM FROM WORKERS
       WHERE (REFERENCE_NUMBER = :I_USER_ID OR SEC_REF_NUM = :I_USER_ID)
         AND SEC_REF_NUM <> ''
        INTO :NUMBER_TO_RETURN
  DO
    SUSPEND;
END^

-- The numbers drive the join, so each is looked up through IX_ORDERS_USER_ID.
ALTER PROCEDURE GET_WORKER_ORDERS (I_USER_ID VARCHAR(200))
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
  SELECT COUNT(*)
    FROM WORKER_NUMBERS(:I_USER_ID) N
    JOIN ORDERS O ON O.USER_ID = N.NUMBER_TO_RETURN
    INTO :COUNT_WORKER_ORDERS_TO_RETURN;
  FOR SELECT O.USER_ID, O.LABEL, O.AMOUNT, O.ORDER_DATE, O.ADDRESS, O.POST_CODE,
             O.STREET, O.INSTITUTION
        FROM WORKER_NUMBERS(:I_USER_ID) N
        JOIN ORDERS O ON O.USER_ID = N.NUMBER_TO_RETURN
       ORDER BY O.ID
        INTO :USER_ID_TO_RETURN, :LABEL_TO_RETURN, :AMOUNT_TO_RETURN,
             :DATE_TO_RETURN, :ADDRESS_TO_RETURN, :POST_CODE_TO_RETURN,
             :STREET_TO_RETURN, :INSTITUTION_TO_RETURN
  DO
    SUSPEND;
END^

SET TERM ; ^

GRANT SELECT ON WORKERS TO PROCEDURE WORKER_NUMBERS;
GRANT EXECUTE ON PROCEDURE WORKER_NUMBERS TO PROCEDURE GET_WORKER_ORDERS;
